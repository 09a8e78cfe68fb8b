#pragma once
// The numbers of the description text: exact decimal forms of binary floating values, whatever the locale.

#include "paneldesc/numbers/Extended.h"

#include <cstddef>
#include <cstdint>
#include <string>

// vaExtended and vaDouble: rounded half away from zero to 16 significant digits and at most 18 decimal places,
// written with exactly 18 decimals; a value with more than 16 digits before the point takes the general form
// with 16 significant digits. A value that rounds to zero is written without a sign.
void AppendFixedFloat(std::string& out, const TExtended& value);
// The general form with `precision` significant digits, at most 17 (vaSingle, vaDate: 15): fixed notation for
// decimal exponents from -3 to precision, else scientific ("1E20", "1.5E-5"); "NAN", "INF", "-INF".
void AppendGeneralFloat(std::string& out, const TExtended& value, int precision);
// The general form of an integer, such as the stored count of a vaCurrency.
void AppendGeneralInteger(std::string& out, std::int64_t value, int precision);

// The same, stored at p, which must have room for MaxFloatText characters (the text is shorter, but digits are
// stored in whole words); each returns the end of the text.
constexpr std::size_t MaxFloatText = 64;
char* PutFixedFloat(char* p, const TExtended& value);
char* PutGeneralFloat(char* p, const TExtended& value, int precision);
char* PutGeneralInteger(char* p, std::int64_t value, int precision);

std::string FormatFixedFloat(const TExtended& value);
std::string FormatGeneralFloat(const TExtended& value, int precision);
std::string FormatGeneralInteger(std::int64_t value, int precision);
