#pragma once
// The kinds of 16 or 32 bytes at once, one bit per byte, for the layout of UTF-8 strings.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct TByteClasses {
    // 32 to 127 except the apostrophe: the bytes that stand between apostrophes.
    std::uint64_t Quotable = 0;
    // 80 to BF hex.
    std::uint64_t Continuation = 0;
};

#if defined(__SSE2__)
inline std::uint64_t MaskOf(__m128i v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }

// Signed comparisons, in which the bytes from 80 hex up are the negative ones.
inline __m128i QuotableVector(__m128i b) {
    return _mm_andnot_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('\'')), _mm_cmpgt_epi8(b, _mm_set1_epi8(31)));
}

inline __m128i ContinuationVector(__m128i b) { return _mm_cmplt_epi8(b, _mm_set1_epi8(-64)); }

inline __m128i Load16(const unsigned char* s) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)); }

// The bytes of the 16 at s that stand between apostrophes.
inline std::uint64_t QuotableBytes(const unsigned char* s) { return MaskOf(QuotableVector(Load16(s))); }

// The classes of the 32 bytes at s, which must all be readable.
inline TByteClasses ClassifyBytes(const unsigned char* s) {
    const __m128i low = Load16(s);
    const __m128i high = Load16(s + 16);
    TByteClasses classes;
    classes.Quotable = MaskOf(QuotableVector(low)) | MaskOf(QuotableVector(high)) << 16;
    classes.Continuation = MaskOf(ContinuationVector(low)) | MaskOf(ContinuationVector(high)) << 16;
    return classes;
}
#else
inline bool IsQuotableByte(unsigned b) { return b >= 32 && b <= 127 && b != '\''; }

inline std::uint64_t QuotableBytes(const unsigned char* s) {
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < 16; ++i)
        if (IsQuotableByte(s[i])) mask |= std::uint64_t(1) << i;
    return mask;
}

inline TByteClasses ClassifyBytes(const unsigned char* s) {
    TByteClasses classes;
    for (unsigned i = 0; i < 32; ++i) {
        const std::uint64_t bit = std::uint64_t(1) << i;
        if (IsQuotableByte(s[i])) classes.Quotable |= bit;
        if (s[i] >= 0x80 && s[i] <= 0xBF) classes.Continuation |= bit;
    }
    return classes;
}
#endif
