/*
 * Tells in one pass whether a byte range is well-formed UTF-8 and how many UTF-16 units it takes.
 * The portable form stops at the first bad character; the block forms gather errors over the whole
 * text, with the previous block passed along for sequences that cross a border, and test them once
 * at the end. In each form units is written only on success.
 */
#include "Utf8Blocks.h"

#include "paneldesc/core/UnicodeChars.h"
#include "paneldesc/core/Utf8BlockErrors.h"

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
        // The word is loaded only when eight bytes are left, so nothing behind end is read. A
        // shorter tail, or a word with a byte from 128 up, goes through DecodeUtf8 one character
        // at a time.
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
// A unit per byte that is no continuation byte, and a second one for each first byte of four.
PANELDESC_TARGET_AVX2 inline int UnitsAvx2(__m256i v) {
    const unsigned leads = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(-65))));
    // ASCII bytes are above -17 (EF hex) as well, so the sign must be tested too.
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
    // The three bytes more make sure that a sequence cut at the very end, which lacks at most
    // three bytes, still meets the 0 bytes when the text fills its last block.
    for (std::size_t i = 0; i < count + 3; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
        errors = _mm256_or_si256(errors, Utf8ErrorsAvx2(v, before));
        n += static_cast<std::size_t>(UnitsAvx2(v));
        before = v;
    }
    if (!_mm256_testz_si256(errors, errors)) return false;
    // The 0 bytes counted behind the text.
    units = n - ((count + 3 + 31) / 32 * 32 - count);
    return true;
}

PANELDESC_TARGET_AVX512 bool CheckAvx512(char* text, std::size_t count, std::size_t& units) {
    std::memset(text + count, 0, Utf8CheckRoom);
    __m512i errors = _mm512_setzero_si512();
    __m512i before = _mm512_setzero_si512();
    std::size_t n = 0;
    for (std::size_t i = 0; i < count + 3; i += 64) {
        const __m512i v = _mm512_loadu_si512(text + i);
        errors = _mm512_or_si512(errors, Utf8ErrorsAvx512(v, before));
        const std::uint64_t leads = _mm512_cmpgt_epi8_mask(v, _mm512_set1_epi8(-65));
        const std::uint64_t four = _mm512_cmpgt_epi8_mask(v, _mm512_set1_epi8(-17)) & _mm512_movepi8_mask(v);
        n += static_cast<std::size_t>(std::popcount(leads) + std::popcount(four));
        before = v;
    }
    if (_mm512_test_epi8_mask(errors, errors) != 0) return false;
    // Each 0 byte was counted as a unit. With count 62 two blocks are read, 128 bytes, so 66 are
    // taken off; that is also the furthest a block reaches behind the text, within Utf8CheckRoom.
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
    // Also the choice for every level in a build without the x86 vectors.
    default: return CheckPortable;
    }
}
