#pragma once
// The kinds of 32 bytes at once, one bit per byte, for the layout of UTF-8 strings.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct TByteClasses {
    // 32 to 127 except the apostrophe: the bytes that stand between apostrophes.
    std::uint64_t Quotable = 0;
    // 80 to BF hex; of 48 bytes, since the last characters of 32 may go on.
    std::uint64_t Continuation = 0;
    // C0 to FF, E0 to FF and F0 to FF hex: the lead bytes of two bytes or more, three or more, and four or more.
    std::uint64_t Leads = 0;
    std::uint64_t Leads3 = 0;
    std::uint64_t Leads4 = 0;
    // Lead bytes of sequences that may be ill-formed even with all their continuation bytes (C0, C1, E0, ED, F0 to
    // FF), and the lead bytes of surrogate pairs.
    std::uint64_t Checked = 0;
};

#if defined(__SSE2__)
struct TClassVectors {
    __m128i Quotable, Continuation, Leads, Leads3, Leads4, Checked;
};

// Signed comparisons, in which the bytes from 80 hex up are the negative ones, and unsigned lower bounds.
inline TClassVectors ClassifyVector(__m128i b) {
    auto bytes = [](int value) { return _mm_set1_epi8(static_cast<char>(value)); };
    auto atLeast = [b](__m128i bound) { return _mm_cmpeq_epi8(_mm_max_epu8(b, bound), b); };
    TClassVectors v;
    v.Quotable = _mm_andnot_si128(_mm_cmpeq_epi8(b, bytes('\'')), _mm_cmpgt_epi8(b, bytes(31)));
    v.Continuation = _mm_cmplt_epi8(b, bytes(-64));
    v.Leads = atLeast(bytes(0xC0));
    v.Leads3 = atLeast(bytes(0xE0));
    v.Leads4 = atLeast(bytes(0xF0));
    __m128i c0c1 = _mm_cmpeq_epi8(_mm_and_si128(b, bytes(0xFE)), bytes(0xC0));
    __m128i e0ed = _mm_or_si128(_mm_cmpeq_epi8(b, bytes(0xE0)), _mm_cmpeq_epi8(b, bytes(0xED)));
    v.Checked = _mm_or_si128(_mm_or_si128(v.Leads4, c0c1), e0ed);
    return v;
}

inline std::uint64_t MaskOf(__m128i v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }

// The bytes of the 16 at s that stand between apostrophes.
inline std::uint64_t QuotableBytes(const unsigned char* s) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    return MaskOf(_mm_andnot_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('\'')), _mm_cmpgt_epi8(b, _mm_set1_epi8(31))));
}

// The classes of the 32 bytes at s, and the continuation bytes of the 48 bytes there, which must all be readable.
inline TByteClasses ClassifyBytes(const unsigned char* s) {
    const TClassVectors low = ClassifyVector(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    const TClassVectors high = ClassifyVector(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)));
    const __m128i beyond = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
    TByteClasses classes;
    classes.Quotable = MaskOf(low.Quotable) | MaskOf(high.Quotable) << 16;
    classes.Continuation = MaskOf(low.Continuation) | MaskOf(high.Continuation) << 16 |
                           MaskOf(_mm_cmplt_epi8(beyond, _mm_set1_epi8(-64))) << 32;
    classes.Leads = MaskOf(low.Leads) | MaskOf(high.Leads) << 16;
    classes.Leads3 = MaskOf(low.Leads3) | MaskOf(high.Leads3) << 16;
    classes.Leads4 = MaskOf(low.Leads4) | MaskOf(high.Leads4) << 16;
    classes.Checked = MaskOf(low.Checked) | MaskOf(high.Checked) << 16;
    return classes;
}
#else
inline std::uint64_t QuotableBytes(const unsigned char* s) {
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < 16; ++i)
        if (s[i] >= 32 && s[i] <= 127 && s[i] != '\'') mask |= std::uint64_t(1) << i;
    return mask;
}

inline TByteClasses ClassifyBytes(const unsigned char* s) {
    TByteClasses classes;
    for (unsigned i = 0; i < 48; ++i) {
        unsigned b = s[i];
        std::uint64_t bit = std::uint64_t(1) << i;
        if (b >= 0x80 && b <= 0xBF) classes.Continuation |= bit;
        if (i >= 32) continue;
        if (b >= 32 && b <= 127 && b != '\'') classes.Quotable |= bit;
        if (b >= 0xC0) classes.Leads |= bit;
        if (b >= 0xE0) classes.Leads3 |= bit;
        if (b >= 0xF0) classes.Leads4 |= bit;
        if (b >= 0xF0 || b == 0xC0 || b == 0xC1 || b == 0xE0 || b == 0xED) classes.Checked |= bit;
    }
    return classes;
}
#endif
