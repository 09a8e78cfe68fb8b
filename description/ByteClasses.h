#pragma once
// The kinds of 32 bytes at once, one bit per byte, for the layout of UTF-8 strings.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct TByteClasses {
    // 32 to 127 except the apostrophe: the bytes that stand between apostrophes.
    std::uint32_t Quotable = 0;
    // 80 to BF hex.
    std::uint32_t Continuation = 0;
    // C2 to F4, E0 to F4 and F0 to F4 hex: lead bytes followed by at least one, two or three continuation bytes.
    std::uint32_t Leads = 0;
    std::uint32_t Leads3 = 0;
    std::uint32_t Leads4 = 0;
};

#if defined(__SSE2__)
// The bytes from low to high, by a signed comparison after moving low to the bottom of the signed range.
template <unsigned char Low, unsigned char High> std::uint32_t BytesWithin(__m128i bytes) {
    static_assert(High - Low < 128);
    __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - Low)));
    __m128i within = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(High - Low - 127)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(within));
}

inline TByteClasses ClassifyHalf(__m128i bytes) {
    std::uint32_t apostrophes = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\''))));
    return {BytesWithin<32, 127>(bytes) & ~apostrophes, BytesWithin<0x80, 0xBF>(bytes), BytesWithin<0xC2, 0xF4>(bytes),
            BytesWithin<0xE0, 0xF4>(bytes), BytesWithin<0xF0, 0xF4>(bytes)};
}

// The classes of the 32 bytes at s, which must all be readable.
inline TByteClasses ClassifyBytes(const unsigned char* s) {
    TByteClasses low = ClassifyHalf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    TByteClasses high = ClassifyHalf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)));
    return {low.Quotable | high.Quotable << 16, low.Continuation | high.Continuation << 16, low.Leads | high.Leads << 16,
            low.Leads3 | high.Leads3 << 16, low.Leads4 | high.Leads4 << 16};
}
#else
inline TByteClasses ClassifyBytes(const unsigned char* s) {
    TByteClasses classes;
    for (unsigned i = 0; i < 32; ++i) {
        unsigned b = s[i];
        std::uint32_t bit = std::uint32_t(1) << i;
        if (b >= 32 && b <= 127 && b != '\'') classes.Quotable |= bit;
        if (b >= 0x80 && b <= 0xBF) classes.Continuation |= bit;
        if (b >= 0xC2 && b <= 0xF4) classes.Leads |= bit;
        if (b >= 0xE0 && b <= 0xF4) classes.Leads3 |= bit;
        if (b >= 0xF0 && b <= 0xF4) classes.Leads4 |= bit;
    }
    return classes;
}
#endif
