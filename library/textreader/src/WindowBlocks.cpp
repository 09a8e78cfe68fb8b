/*
 * Turns a window of text into bit masks, one 64-bit word per block of 64 bytes and per class: not
 * blank, not identifier, line feed and zero. Bit i of word b stands for byte 64 * b + i.
 * WindowKernelsFor pairs a classifier with a bit counter for the vector level, and the classifiers
 * all give the same masks. Each one fills the words from first up to but not including end and
 * reads whole blocks, so the window must be readable up to 64 * end.
 */
#include "paneldesc/textreader/WindowBlocks.h"

#include "paneldesc/core/VectorTargets.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Plain C++: a table of each byte's classes, gathered eight bytes at a time.
enum TWindowClass : std::uint8_t { wcNotBlank = 1, wcNotIdentifier = 2, wcLineFeed = 4, wcZero = 8 };

// A 0 byte is not blank here, although it lies below the space: it gets wcNotBlank,
// wcNotIdentifier and wcZero, 11 in all. A line feed is blank and gets 2 + 4 = 6, a letter just 1.
constexpr std::array<std::uint8_t, 256> WindowClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool identifier = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        classes[c] =
            static_cast<std::uint8_t>((c >= 1 && c <= ' ' ? 0 : wcNotBlank) | (identifier ? 0 : wcNotIdentifier) |
                                      (c == '\n' ? wcLineFeed : 0) | (c == 0 ? wcZero : 0));
    }
    return classes;
}();

// The eight bits of the lowest bit of each byte of word.
inline std::uint64_t GatherLowBits(std::uint64_t word) {
    // The product moves the low bit of byte k from bit 8k to bit 56 + k, by the multiplier's bit
    // 56 - 7k. No two partial products meet in one bit, so no carry disturbs the top byte.
    return ((word & 0x0101010101010101) * 0x0102040810204080) >> 56;
}

void ClassifyPortable(const char* window, std::size_t first, std::size_t end, TWindowMasks& m) {
    for (std::size_t b = first; b < end; ++b) {
        const char* p = window + 64 * b;
        std::uint64_t notBlank = 0, notIdentifier = 0, lineFeed = 0, zero = 0;
        // Byte k of the group lands in byte k of classes by shifts, whatever the byte order of the
        // host, so bit 8 * w + k of a mask is byte 8 * w + k of the block.
        for (int w = 0; w < 8; ++w) {
            std::uint64_t classes = 0;
            for (int k = 0; k < 8; ++k)
                classes |= std::uint64_t{WindowClasses[static_cast<unsigned char>(p[8 * w + k])]} << (8 * k);
            notBlank |= GatherLowBits(classes) << (8 * w);
            // The shift brings the next class to the lowest bit of each byte; bits that slip in
            // from the neighbour are masked away in GatherLowBits.
            notIdentifier |= GatherLowBits(classes >> 1) << (8 * w);
            lineFeed |= GatherLowBits(classes >> 2) << (8 * w);
            zero |= GatherLowBits(classes >> 3) << (8 * w);
        }
        m.NotBlank[b] = notBlank;
        m.NotIdentifier[b] = notIdentifier;
        m.LineFeed[b] = lineFeed;
        m.Zero[b] = zero;
    }
}

#if defined(__SSE2__)
inline __m128i Set16(int c) { return _mm_set1_epi8(static_cast<char>(c)); }

inline std::uint64_t Mask16(__m128i v, int chunk) {
    // The cast to 16 bits comes before the widening, so that the shift into place works on an
    // unsigned 64-bit value with nothing above the chunk's own bits.
    return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(v))} << (16 * chunk);
}

// Signed compares on shifted ranges: the bytes from 128 on are negative.
void ClassifySse2(const char* window, std::size_t first, std::size_t end, TWindowMasks& m) {
    for (std::size_t b = first; b < end; ++b) {
        std::uint64_t blank = 0, identifier = 0, lineFeed = 0, zero = 0;
        for (int chunk = 0; chunk < 4; ++chunk) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 64 * b + 16 * chunk));
            blank |=
                Mask16(_mm_and_si128(_mm_cmpgt_epi8(v, _mm_setzero_si128()), _mm_cmplt_epi8(v, Set16(' ' + 1))), chunk);
            // Setting bit 20 hex folds upper case into lower case. The sum then puts "a" at 80
            // hex, the lowest signed value, so one compare bounds both ends: "z" gives 99 hex and
            // passes, "{" gives 9A hex and fails, and the byte before "a" wraps to 7F hex, the
            // highest.
            const __m128i letter =
                _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(v, Set16(0x20)), Set16(0x80 - 'a')), Set16(0x80 + 26));
            const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(v, Set16(0x80 - '0')), Set16(0x80 + 10));
            identifier |= Mask16(_mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(v, Set16('_'))), chunk);
            lineFeed |= Mask16(_mm_cmpeq_epi8(v, Set16('\n')), chunk);
            zero |= Mask16(_mm_cmpeq_epi8(v, _mm_setzero_si128()), chunk);
        }
        // Inverted only here, once all four chunks are in: the 0 byte and the bytes from 128 on,
        // which failed the blank test, come out as not blank.
        m.NotBlank[b] = ~blank;
        m.NotIdentifier[b] = ~identifier;
        m.LineFeed[b] = lineFeed;
        m.Zero[b] = zero;
    }
}
#endif

#if defined(PANELDESC_X86_VECTORS)
// The bit count by the processor's instruction, which the baseline lacks.
PANELDESC_TARGET_AVX2 std::int64_t CountBelowPopcnt(const std::uint64_t* mask, std::size_t end) {
    return MaskBitsBelow(mask, end);
}

PANELDESC_TARGET_AVX2 inline std::uint64_t Mask32(__m256i v, int half) {
    // Without the cast to 32 bits a set top bit would make the int negative, and widening it would
    // fill the other half of the mask with ones.
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(v))} << (32 * half);
}

// The classes of a byte from two lookups by its halves, whose common bits tell the class: bit 0 the digits, bits 1
// to 3 the letters and "_", bits 4 to 6 the blanks (1 to 15, 16 to 31, 32), bit 7 the line feed, which is a blank
// too. Bytes from 128 on find no bits by their high half.
constexpr std::uint8_t DigitBit = 1, LetterBits = 2 | 4 | 8, BlankBits = 16 | 32 | 64, LineFeedBit = 128;
// Indexed by the low half. A line feed, 0A hex, finds 16 and 128 in both tables, so it is blank
// and line feed. "_", 5F hex, shares only bit 8 with its high half; 7F hex shares none, as high
// half 7 lacks that bit. Entry 0 leaves out 16 and 128, which keeps the 0 byte out of the blanks.
alignas(16) constexpr std::uint8_t ClassesByLowHalf[16] = {
    1 | 4 | 32 | 64,     1 | 2 | 4 | 16 | 32, 1 | 2 | 4 | 16 | 32,   1 | 2 | 4 | 16 | 32,
    1 | 2 | 4 | 16 | 32, 1 | 2 | 4 | 16 | 32, 1 | 2 | 4 | 16 | 32,   1 | 2 | 4 | 16 | 32,
    1 | 2 | 4 | 16 | 32, 1 | 2 | 4 | 16 | 32, 2 | 4 | 16 | 32 | 128, 2 | 16 | 32,
    2 | 16 | 32,         2 | 16 | 32,         2 | 16 | 32,           2 | 8 | 16 | 32};
// The entries for high halves 8 to 15 are left at 0, which is what drops the bytes from 128 on.
alignas(16) constexpr std::uint8_t ClassesByHighHalf[16] = {16 | 128, 32, 64, 1, 2, 4 | 8, 2, 4};

PANELDESC_TARGET_AVX2 void ClassifyAvx2(const char* window, std::size_t first, std::size_t end, TWindowMasks& m) {
    // The byte shuffle looks up within each 16-byte lane, so both lanes need a copy of the table.
    const __m256i byLow =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(ClassesByLowHalf)));
    const __m256i byHigh =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(ClassesByHighHalf)));
    const __m256i halfMask = _mm256_set1_epi8(0x0F);
    const __m256i zero = _mm256_setzero_si256();
    for (std::size_t b = first; b < end; ++b) {
        std::uint64_t notBlank = 0, notIdentifier = 0, lineFeed = 0, zeros = 0;
        for (int half = 0; half < 2; ++half) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 64 * b + 32 * half));
            const __m256i low = _mm256_shuffle_epi8(byLow, _mm256_and_si256(v, halfMask));
            // There is no shift of single bytes: the 16-bit shift drags in bits of the
            // neighbouring byte, and the mask removes them.
            const __m256i high = _mm256_shuffle_epi8(byHigh, _mm256_and_si256(_mm256_srli_epi16(v, 4), halfMask));
            const __m256i classes = _mm256_and_si256(low, high);
            notBlank |= Mask32(_mm256_cmpeq_epi8(_mm256_and_si256(classes, _mm256_set1_epi8(BlankBits)), zero), half);
            notIdentifier |= Mask32(
                _mm256_cmpeq_epi8(_mm256_and_si256(classes, _mm256_set1_epi8(DigitBit | LetterBits)), zero), half);
            // The move mask takes the top bit of each byte, which is LineFeedBit, so this class
            // needs no compare.
            lineFeed |= Mask32(classes, half);
            zeros |= Mask32(_mm256_cmpeq_epi8(v, zero), half);
        }
        m.NotBlank[b] = notBlank;
        m.NotIdentifier[b] = notIdentifier;
        m.LineFeed[b] = lineFeed;
        m.Zero[b] = zeros;
    }
}

// 0xFF for the ASCII letters, digits and "_", looked up by a byte's low seven bits; the bytes from 128 on are
// left out by their sign.
constexpr std::array<char, 128> IdentifierBytes = [] {
    std::array<char, 128> bytes{};
    for (int c = 0; c < 128; ++c)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
            bytes[static_cast<std::size_t>(c)] = static_cast<char>(0xFF);
    return bytes;
}();

PANELDESC_TARGET_AVX512 void ClassifyAvx512(const char* window, std::size_t first, std::size_t end, TWindowMasks& m) {
    const __m512i low = _mm512_loadu_si512(IdentifierBytes.data());
    const __m512i high = _mm512_loadu_si512(IdentifierBytes.data() + 64);
    for (std::size_t b = first; b < end; ++b) {
        const __m512i v = _mm512_loadu_si512(window + 64 * b);
        // Picks from the 128 bytes of both registers by the low seven bits of v, so C1 hex would
        // find the entry of "A"; the mask of highBytes below rules such bytes out.
        const __m512i identifier = _mm512_permutex2var_epi8(low, v, high);
        const __mmask64 highBytes = _mm512_movepi8_mask(v);
        // Taking 1 off first makes one unsigned compare enough: 1 to 32 become 0 to 31, while 0
        // wraps to 255 and stays not blank.
        m.NotBlank[b] = ~_mm512_cmplt_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8(1)), _mm512_set1_epi8(' '));
        m.NotIdentifier[b] = ~_mm512_mask_test_epi8_mask(~highBytes, identifier, identifier);
        m.LineFeed[b] = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
        m.Zero[b] = _mm512_testn_epi8_mask(v, v);
    }
}
#endif

} // namespace

TWindowKernels WindowKernelsFor(TVectorLevel level) {
    switch (level) {
#if defined(PANELDESC_X86_VECTORS)
    case TVectorLevel::vlAvx512: return {ClassifyAvx512, CountBelowPopcnt};
    case TVectorLevel::vlAvx2: return {ClassifyAvx2, CountBelowPopcnt};
#endif
#if defined(__SSE2__)
    case TVectorLevel::vlSse2: return {ClassifySse2, MaskBitsBelow};
#endif
    // Levels whose case is not compiled in end here too, so a build without the x86 vectors uses
    // the table even for the AVX levels.
    default: return {ClassifyPortable, MaskBitsBelow};
    }
}
