#include "Utf8Blocks.h"

#include "paneldesc/core/UnicodeChars.h"
#include "paneldesc/core/VectorTargets.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Character by character, ASCII eight bytes at a time.
bool CheckPortable(char* text, std::size_t count, std::size_t& units) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = s + count;
    std::size_t n = 0;
    while (s != end) {
        std::uint64_t word;
        if (end - s >= 8 && (std::memcpy(&word, s, 8), (word & 0x8080808080808080) == 0)) {
            s += 8;
            n += 8;
            continue;
        }
        const TUtf8Step step = DecodeUtf8(s, end);
        if (!step.WellFormed) return false;
        n += step.Value >= 0x10000 ? 2 : 1;
        s += step.Length;
    }
    units = n;
    return true;
}

#if defined(PANELDESC_X86_VECTORS)
// The classes of errors that a pair of bytes shows, looked up by the high and low half of the first byte and the
// high half of the second; a pair is wrong where all three lookups share a bit. A continuation byte that the third
// or fourth byte of a sequence must be shows TwoContinuations, which that requirement then cancels.
constexpr unsigned TooShort = 1 << 0, TooLong = 1 << 1, Overlong3 = 1 << 2, TooLarge = 1 << 3, Surrogate = 1 << 4,
                   Overlong2 = 1 << 5, TooLarge1000 = 1 << 6, Overlong4 = 1 << 6, TwoContinuations = 1 << 7,
                   Carry = TooShort | TooLong | TwoContinuations;

// Each table once for every 128-bit lane that a shuffle looks up in.
constexpr std::array<unsigned char, 64> InEveryLane(std::array<unsigned, 16> row) {
    std::array<unsigned char, 64> table{};
    for (int i = 0; i < 64; ++i) table[i] = static_cast<unsigned char>(row[i % 16]);
    return table;
}

constexpr auto FirstHigh =
    InEveryLane({TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TwoContinuations,
                 TwoContinuations, TwoContinuations, TwoContinuations, TooShort | Overlong2, TooShort,
                 TooShort | Overlong3 | Surrogate, TooShort | TooLarge | TooLarge1000 | Overlong4});
constexpr unsigned Above4 = Carry | TooLarge | TooLarge1000;
constexpr auto FirstLow =
    InEveryLane({Carry | Overlong3 | Overlong2 | Overlong4, Carry | Overlong2, Carry, Carry, Carry | TooLarge, Above4,
                 Above4, Above4, Above4, Above4, Above4, Above4, Above4, Above4 | Surrogate, Above4, Above4});
constexpr auto SecondHigh = InEveryLane({TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort,
                                         TooLong | Overlong2 | TwoContinuations | Overlong3 | TooLarge1000 | Overlong4,
                                         TooLong | Overlong2 | TwoContinuations | Overlong3 | TooLarge,
                                         TooLong | Overlong2 | TwoContinuations | Surrogate | TooLarge,
                                         TooLong | Overlong2 | TwoContinuations | Surrogate | TooLarge, TooShort,
                                         TooShort, TooShort, TooShort});

PANELDESC_TARGET_AVX2 inline __m256i Table32(const std::array<unsigned char, 64>& table) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table.data()));
}

// The errors of the 32 bytes v, whose three bytes before stand at the top of before.
PANELDESC_TARGET_AVX2 inline __m256i ErrorsAvx2(__m256i v, __m256i before) {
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

// A unit per byte that is no continuation byte, and a second one for each first byte of four.
PANELDESC_TARGET_AVX2 inline int UnitsAvx2(__m256i v) {
    const unsigned leads = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(-65))));
    const unsigned four = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(-17)), _mm256_cmpgt_epi8(_mm256_setzero_si256(), v))));
    return std::popcount(leads) + std::popcount(four);
}

// The 0 bytes set behind the text end every sequence there, so that one cut by the end is found.
PANELDESC_TARGET_AVX2 bool CheckAvx2(char* text, std::size_t count, std::size_t& units) {
    std::memset(text + count, 0, Utf8CheckRoom);
    __m256i errors = _mm256_setzero_si256();
    __m256i before = _mm256_setzero_si256();
    std::size_t n = 0;
    for (std::size_t i = 0; i < count + 3; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
        errors = _mm256_or_si256(errors, ErrorsAvx2(v, before));
        n += static_cast<std::size_t>(UnitsAvx2(v));
        before = v;
    }
    if (!_mm256_testz_si256(errors, errors)) return false;
    // The 0 bytes counted behind the text.
    units = n - ((count + 3 + 31) / 32 * 32 - count);
    return true;
}

PANELDESC_TARGET_AVX512 inline __m512i Table64(const std::array<unsigned char, 64>& table) {
    return _mm512_loadu_si512(table.data());
}

PANELDESC_TARGET_AVX512 inline __m512i Shifted(__m512i before, __m512i v, int k) {
    const __m512i index = _mm512_add_epi8(
        _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40,
                        39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                        15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0),
        _mm512_set1_epi8(static_cast<char>(64 - k)));
    return _mm512_permutex2var_epi8(before, index, v);
}

PANELDESC_TARGET_AVX512 bool CheckAvx512(char* text, std::size_t count, std::size_t& units) {
    std::memset(text + count, 0, Utf8CheckRoom);
    const __m512i nibble = _mm512_set1_epi8(0x0F);
    const __m512i firstHigh = Table64(FirstHigh), firstLow = Table64(FirstLow), secondHigh = Table64(SecondHigh);
    __m512i errors = _mm512_setzero_si512();
    __m512i before = _mm512_setzero_si512();
    std::size_t n = 0;
    for (std::size_t i = 0; i < count + 3; i += 64) {
        const __m512i v = _mm512_loadu_si512(text + i);
        const __m512i prev1 = Shifted(before, v, 1);
        const __m512i high1 = _mm512_shuffle_epi8(firstHigh, _mm512_and_si512(_mm512_srli_epi16(prev1, 4), nibble));
        const __m512i low1 = _mm512_shuffle_epi8(firstLow, _mm512_and_si512(prev1, nibble));
        const __m512i high2 = _mm512_shuffle_epi8(secondHigh, _mm512_and_si512(_mm512_srli_epi16(v, 4), nibble));
        const __m512i special = _mm512_and_si512(_mm512_and_si512(high1, low1), high2);
        const __m512i third = _mm512_subs_epu8(Shifted(before, v, 2), _mm512_set1_epi8(static_cast<char>(0xE0 - 0x80)));
        const __m512i fourth =
            _mm512_subs_epu8(Shifted(before, v, 3), _mm512_set1_epi8(static_cast<char>(0xF0 - 0x80)));
        const __m512i must =
            _mm512_and_si512(_mm512_or_si512(third, fourth), _mm512_set1_epi8(static_cast<char>(0x80)));
        errors = _mm512_or_si512(errors, _mm512_xor_si512(special, must));
        const std::uint64_t leads = _mm512_cmpgt_epi8_mask(v, _mm512_set1_epi8(-65));
        const std::uint64_t four = _mm512_cmpgt_epi8_mask(v, _mm512_set1_epi8(-17)) & _mm512_movepi8_mask(v);
        n += static_cast<std::size_t>(std::popcount(leads) + std::popcount(four));
        before = v;
    }
    if (_mm512_test_epi8_mask(errors, errors) != 0) return false;
    units = n - ((count + 3 + 63) / 64 * 64 - count);
    return true;
}
#endif

} // namespace

TUtf8Checker Utf8CheckerFor(TVectorLevel level) {
    switch (level) {
#if defined(PANELDESC_X86_VECTORS)
    case TVectorLevel::vlAvx512: return CheckAvx512;
    case TVectorLevel::vlAvx2: return CheckAvx2;
#endif
    default: return CheckPortable;
    }
}
