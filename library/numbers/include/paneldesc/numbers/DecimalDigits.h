#pragma once
// The exact leading decimal digits of a binary floating value, mantissa * 2^exponent.

#include "paneldesc/numbers/PowersOfTen.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The eight digits of a value below 10^8 as characters, the first in the lowest byte: the halves, their pairs and
// the pairs' digits are split in the lanes of one word, each by a multiplication instead of a division.
inline std::uint64_t EightDigitChars(std::uint32_t value) {
    const std::uint64_t halves = (value / 10000) | std::uint64_t(value % 10000) << 32;
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Full;
    const std::uint64_t pairs = hundreds | (halves - 100 * hundreds) << 16;
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;
    return (tens | (pairs - 10 * tens) << 8) | 0x3030303030303030ull;
}

// The sixteen digits of a value below 10^16 as characters in two words, each the first in its lowest byte.
struct TDigitWords {
    std::uint64_t High;
    std::uint64_t Low;
};

// Where SSE2 is there, the four groups of four digits, their pairs and the pairs' digits are split in the lanes of
// one vector, each step for all of them at once.
inline TDigitWords SixteenDigitChars(std::uint64_t value) {
    const auto high = static_cast<std::uint32_t>(value / 100000000);
    const auto low = static_cast<std::uint32_t>(value % 100000000);
#if defined(__SSE2__)
    const __m128i halves = _mm_set_epi64x(low, high);
    // x / 10^4 for x below 10^8 as x * ceil(2^40 / 10^4) / 2^40.
    const __m128i fours = _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi64x(109951163)), 40);
    const __m128i rests = _mm_sub_epi32(halves, _mm_mul_epu32(fours, _mm_set1_epi64x(10000)));
    const __m128i quads = _mm_or_si128(fours, _mm_slli_epi64(rests, 32));
    const __m128i groups = _mm_packs_epi32(quads, quads);
    // y / 100 for y below 10^4 as y * ceil(2^19 / 100) / 2^19; z / 10 for z below 100 as z * ceil(2^16 / 10) / 2^16.
    const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(groups, _mm_set1_epi16(5243)), 3);
    const __m128i pairs =
        _mm_unpacklo_epi16(hundreds, _mm_sub_epi16(groups, _mm_mullo_epi16(hundreds, _mm_set1_epi16(100))));
    const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
    const __m128i ones = _mm_sub_epi16(pairs, _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
    const __m128i chars = _mm_add_epi16(_mm_or_si128(tens, _mm_slli_epi16(ones, 8)), _mm_set1_epi16(0x3030));
    return {static_cast<std::uint64_t>(_mm_cvtsi128_si64(chars)),
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(chars, chars)))};
#else
    return {EightDigitChars(high), EightDigitChars(low)};
#endif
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
