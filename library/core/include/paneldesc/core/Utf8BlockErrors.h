#pragma once
// The check of UTF-8 a block at a time: the classes of errors that a pair of bytes shows, looked up by the high and
// low half of the first byte and the high half of the second; a pair is wrong where all three lookups share a bit.
// A continuation byte that the third or fourth byte of a sequence must be shows TwoContinuations, which that
// requirement then cancels. A sequence cut by the end of the text is found in the block behind it, whose bytes
// are 0.

#include "paneldesc/core/VectorTargets.h"

#include <array>

#if defined(PANELDESC_X86_VECTORS)
namespace Utf8BlockErrors {
constexpr unsigned TooShort = 1 << 0, TooLong = 1 << 1, Overlong3 = 1 << 2, TooLarge = 1 << 3, Surrogate = 1 << 4,
                   Overlong2 = 1 << 5, TooLarge1000 = 1 << 6, Overlong4 = 1 << 6, TwoContinuations = 1 << 7,
                   Carry = TooShort | TooLong | TwoContinuations;

// Each table once for every 128-bit lane that a shuffle looks up in.
constexpr std::array<unsigned char, 64> InEveryLane(std::array<unsigned, 16> row) {
    std::array<unsigned char, 64> table{};
    for (int i = 0; i < 64; ++i) table[i] = static_cast<unsigned char>(row[i % 16]);
    return table;
}

inline constexpr auto FirstHigh =
    InEveryLane({TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TwoContinuations,
                 TwoContinuations, TwoContinuations, TwoContinuations, TooShort | Overlong2, TooShort,
                 TooShort | Overlong3 | Surrogate, TooShort | TooLarge | TooLarge1000 | Overlong4});
constexpr unsigned Above4 = Carry | TooLarge | TooLarge1000;
inline constexpr auto FirstLow =
    InEveryLane({Carry | Overlong3 | Overlong2 | Overlong4, Carry | Overlong2, Carry, Carry, Carry | TooLarge, Above4,
                 Above4, Above4, Above4, Above4, Above4, Above4, Above4, Above4 | Surrogate, Above4, Above4});
inline constexpr auto SecondHigh = InEveryLane(
    {TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort,
     TooLong | Overlong2 | TwoContinuations | Overlong3 | TooLarge1000 | Overlong4,
     TooLong | Overlong2 | TwoContinuations | Overlong3 | TooLarge,
     TooLong | Overlong2 | TwoContinuations | Surrogate | TooLarge,
     TooLong | Overlong2 | TwoContinuations | Surrogate | TooLarge, TooShort, TooShort, TooShort, TooShort});

PANELDESC_TARGET_AVX2 inline __m256i Table32(const std::array<unsigned char, 64>& table) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table.data()));
}

PANELDESC_TARGET_AVX512 inline __m512i Table64(const std::array<unsigned char, 64>& table) {
    return _mm512_loadu_si512(table.data());
}

// The 64 bytes that stand k places before each byte of v, the bytes of before standing before those of v.
PANELDESC_TARGET_AVX512 inline __m512i Shifted(__m512i before, __m512i v, int k) {
    const __m512i index = _mm512_add_epi8(
        _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40,
                        39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                        15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0),
        _mm512_set1_epi8(static_cast<char>(64 - k)));
    return _mm512_permutex2var_epi8(before, index, v);
}
} // namespace Utf8BlockErrors

// The errors of the 32 bytes v, whose three bytes before stand at the top of before; 0 where there are none.
PANELDESC_TARGET_AVX2 inline __m256i Utf8ErrorsAvx2(__m256i v, __m256i before) {
    using namespace Utf8BlockErrors;
    const __m256i joined = _mm256_permute2x128_si256(before, v, 0x21);
    const __m256i prev1 = _mm256_alignr_epi8(v, joined, 15);
    const __m256i prev2 = _mm256_alignr_epi8(v, joined, 14);
    const __m256i prev3 = _mm256_alignr_epi8(v, joined, 13);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i high1 =
        _mm256_shuffle_epi8(Table32(FirstHigh), _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble));
    const __m256i low1 = _mm256_shuffle_epi8(Table32(FirstLow), _mm256_and_si256(prev1, nibble));
    const __m256i high2 = _mm256_shuffle_epi8(Table32(SecondHigh), _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    const __m256i special = _mm256_and_si256(_mm256_and_si256(high1, low1), high2);
    const __m256i third = _mm256_subs_epu8(prev2, _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m256i fourth = _mm256_subs_epu8(prev3, _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m256i must = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    return _mm256_xor_si256(special, must);
}

// The errors of the 64 bytes v, of which prev1, prev2 and prev3 hold the bytes 1, 2 and 3 places before; 0 where
// there are none.
PANELDESC_TARGET_AVX512 inline __m512i Utf8Errors(__m512i v, __m512i prev1, __m512i prev2, __m512i prev3) {
    using namespace Utf8BlockErrors;
    const __m512i nibble = _mm512_set1_epi8(0x0F);
    const __m512i high1 =
        _mm512_shuffle_epi8(Table64(FirstHigh), _mm512_and_si512(_mm512_srli_epi16(prev1, 4), nibble));
    const __m512i low1 = _mm512_shuffle_epi8(Table64(FirstLow), _mm512_and_si512(prev1, nibble));
    const __m512i high2 = _mm512_shuffle_epi8(Table64(SecondHigh), _mm512_and_si512(_mm512_srli_epi16(v, 4), nibble));
    const __m512i special = _mm512_and_si512(_mm512_and_si512(high1, low1), high2);
    const __m512i third = _mm512_subs_epu8(prev2, _mm512_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m512i fourth = _mm512_subs_epu8(prev3, _mm512_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m512i must = _mm512_and_si512(_mm512_or_si512(third, fourth), _mm512_set1_epi8(static_cast<char>(0x80)));
    return _mm512_xor_si512(special, must);
}

// The errors of the 64 bytes v, whose three bytes before stand at the top of before; 0 where there are none.
PANELDESC_TARGET_AVX512 inline __m512i Utf8ErrorsAvx512(__m512i v, __m512i before) {
    using namespace Utf8BlockErrors;
    return Utf8Errors(v, Shifted(before, v, 1), Shifted(before, v, 2), Shifted(before, v, 3));
}
#endif
