#pragma once
// Exact, locale-independent conversion of decimal number tokens ("-12.5", "1E-5", "1.") to binary floats.

#include "paneldesc/numbers/DecimalScan.h"
#include "paneldesc/numbers/Extended.h"

#include <cstdint>
#include <string_view>

// The accepted notation: an optional "-", digits with an optional "." among or behind them (at least one digit in
// all), and an optional exponent "E" or "e" with an optional sign and at least one digit. Every conversion rounds
// to nearest, ties to even, and throws EConvertError "'%s' は浮動小数点数ではありません" with the text for any
// other notation or for a value beyond the target's range.
TExtended ParseExtended(std::string_view text);
float ParseSingle(std::string_view text);
double ParseDouble(std::string_view text);
// The amount as a count of units of 1/10000, rounded to a whole count with halves away from zero; the count must
// lie in the signed 64-bit range.
std::int64_t ParseCurrency(std::string_view text);

// The same conversions of a number whose text has been read already: head is what ScanDecimal gives for text (or
// ScanPaddedDecimal where it reads the whole text). The text is read again only for the rare numbers whose first
// 19 digits leave the result open, and for the message of an error.
TExtended ParseExtended(const TDecimalHead& head, std::string_view text);
float ParseSingle(const TDecimalHead& head, std::string_view text);
double ParseDouble(const TDecimalHead& head, std::string_view text);
std::int64_t ParseCurrency(const TDecimalHead& head, std::string_view text);
