#pragma once
// The exact leading decimal digits of a binary floating value, mantissa * 2^exponent.

#include <cstdint>

struct TDecimalDigits {
    static constexpr int Capacity = 20;
    // Digit values 0-9, the first one not 0; the digits beyond Capacity are cut off, not rounded.
    std::uint8_t Digits[Capacity] = {};
    // 0 for the value zero.
    int Count = 0;
    // The value is 0.d1d2d3... * 10^Exponent.
    int Exponent = 0;
};

// Exact for every exponent from -16500 to 16500, which covers every 80-bit extended value. Cutting the digits
// instead of rounding them keeps all that rounding half away from zero needs: the first digit dropped.
TDecimalDigits LeadingDecimalDigits(std::uint64_t mantissa, int exponent);
TDecimalDigits LeadingDecimalDigits(std::uint64_t integer);
