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
