#pragma once
// The exact leading decimal digits of a binary floating value, mantissa * 2^exponent.

#include "paneldesc/numbers/PowersOfTen.h"

#include <cstdint>

// The eight digits of a value below 10^8 as characters, the first in the lowest byte: the halves, their pairs and
// the pairs' digits are split in the lanes of one word, each by a multiplication instead of a division.
inline std::uint64_t EightDigitChars(std::uint32_t value) {
    const std::uint64_t halves = (value / 10000) | std::uint64_t(value % 10000) << 32;
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Full;
    const std::uint64_t pairs = hundreds | (halves - 100 * hundreds) << 16;
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;
    return (tens | (pairs - 10 * tens) << 8) | 0x3030303030303030ull;
}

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
// The first 17 significant digits of mantissa * 2^exponent, cut off, as one integer from 10^16 to below 10^17, and
// the decimal exponent as in TDecimalDigits. Returns false where only LeadingDecimalDigits finds them (mantissa must
// not be 0).
bool LeadingSeventeenDigits(std::uint64_t mantissa, int exponent, std::uint64_t& digits, int& decimalExponent);
