#pragma once
// One pass over a decimal token that keeps its first 19 significant digits as an integer.

#include <cstdint>
#include <string_view>

// The number is Mantissa * 10^Exponent, or a little more when Truncated: digits other than 0 followed the kept
// ones. Mantissa is 0 only for zero. Trailing zeros may be kept in the mantissa or left to the exponent.
struct TDecimalHead {
    std::uint64_t Mantissa = 0;
    std::int64_t Exponent = 0;
    bool Negative = false;
    bool Truncated = false;
};

// Accepts exactly the notation that ParseDecimal accepts, with the same saturation of long exponents.
bool ScanDecimal(std::string_view text, TDecimalHead& head);

// The number at the start of a buffer that goes on behind it, such as a tokenizer's window: reads the longest
// beginning of the text in that notation (an exponent letter without digits behind it left out) into head, as
// ScanDecimal would read that beginning alone. Returns its end, or nullptr when no digit begins the text. Reads
// words of eight bytes from bytes up to the first one that is no digit, sign, point or exponent letter: the
// buffer must hold seven bytes behind that one.
const char* ScanPaddedDecimal(const char* text, TDecimalHead& head);
