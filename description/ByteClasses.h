#pragma once
// The kinds of 16 bytes at once, one bit per byte, for the layout of UTF-8 strings.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct TByteClasses {
    // 32 to 127 except the apostrophe: the bytes that stand between apostrophes.
    std::uint32_t Quotable = 0;
    // 80 to BF hex; of 32 bytes, since the last characters of 16 may go on.
    std::uint32_t Continuation = 0;
    // C2 to F4, E0 to F4 and F0 to F4 hex: lead bytes followed by at least one, two or three continuation bytes.
    std::uint32_t Leads = 0;
    std::uint32_t Leads3 = 0;
    std::uint32_t Leads4 = 0;
    // Lead bytes whose sequences may be ill-formed beyond the continuation bytes that they need (C0, C1, E0, ED,
    // F0 to FF), or that begin a surrogate pair.
    std::uint32_t Checked = 0;
};

#if defined(__SSE2__)
// The bytes from low to high, by a signed comparison after moving low to the bottom of the signed range.
template <unsigned char Low, unsigned char High> std::uint32_t BytesWithin(__m128i bytes) {
    static_assert(High - Low < 128);
    __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - Low)));
    __m128i within = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(High - Low - 127)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(within));
}

inline std::uint32_t BytesEqual(__m128i bytes, char value) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(value))));
}

// The classes of the 16 bytes at s, and the continuation bytes of the 32 bytes there, which must all be readable.
inline TByteClasses ClassifyBytes(const unsigned char* s) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    TByteClasses classes;
    classes.Quotable = BytesWithin<32, 127>(low) & ~BytesEqual(low, '\'');
    classes.Continuation = BytesWithin<0x80, 0xBF>(low) | BytesWithin<0x80, 0xBF>(high) << 16;
    classes.Leads = BytesWithin<0xC2, 0xF4>(low);
    classes.Leads3 = BytesWithin<0xE0, 0xF4>(low);
    classes.Leads4 = BytesWithin<0xF0, 0xF4>(low);
    classes.Checked = BytesWithin<0xF0, 0xFF>(low) | BytesWithin<0xC0, 0xC1>(low) | BytesEqual(low, '\xE0') |
                      BytesEqual(low, '\xED');
    return classes;
}
#else
inline TByteClasses ClassifyBytes(const unsigned char* s) {
    TByteClasses classes;
    for (unsigned i = 0; i < 32; ++i) {
        unsigned b = s[i];
        std::uint32_t bit = std::uint32_t(1) << i;
        if (b >= 0x80 && b <= 0xBF) classes.Continuation |= bit;
        if (i >= 16) continue;
        if (b >= 32 && b <= 127 && b != '\'') classes.Quotable |= bit;
        if (b >= 0xC2 && b <= 0xF4) classes.Leads |= bit;
        if (b >= 0xE0 && b <= 0xF4) classes.Leads3 |= bit;
        if (b >= 0xF0 && b <= 0xF4) classes.Leads4 |= bit;
        if (b >= 0xF0 || b == 0xC0 || b == 0xC1 || b == 0xE0 || b == 0xED) classes.Checked |= bit;
    }
    return classes;
}
#endif
