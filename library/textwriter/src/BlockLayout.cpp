// The string layout in blocks at the AVX-512 level: UTF-8 decoded 32 bytes at a time into units, each place
// classified at once and the units of the places where characters begin packed together, and each line of units
// laid out at once, the bytes of every unit's text packed together eight units at a time. A string checked as
// well-formed as a whole, as most are, is decoded from its lead bytes alone; any other is checked block by block.
#include "paneldesc/textwriter/BlockLayout.h"

#include "paneldesc/core/Utf8BlockErrors.h"
#include "paneldesc/textwriter/PieceLayout.h"
#include "paneldesc/textwriter/StringLines.h"
#include "paneldesc/textwriter/Utf8Units.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#if defined(PANELDESC_X86_VECTORS)
// GCC 12 takes the undefined vectors of its own AVX-512 headers for uninitialized values.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {
// The stores of a line layout reach this many bytes past its text.
constexpr std::size_t LineStoreReach = 64;

PANELDESC_TARGET_AVX512 inline __m512i Widen(const unsigned char* s) {
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
}

PANELDESC_TARGET_AVX512 inline __m256i Bytes32(unsigned char b) { return _mm256_set1_epi8(static_cast<char>(b)); }

// The bytes from low up to low + count, one bit each.
PANELDESC_TARGET_AVX512 inline std::uint32_t InRange(__m256i bytes, unsigned char low, unsigned char count) {
    return _mm256_cmplt_epu8_mask(_mm256_sub_epi8(bytes, Bytes32(low)), Bytes32(count));
}

// The places of a lead byte b whose second byte lies outside [from, to).
PANELDESC_TARGET_AVX512 inline std::uint32_t NarrowSecond(__m256i first, __m256i second, unsigned char b,
                                                          unsigned char from, unsigned char to) {
    const __mmask32 leads = _mm256_cmpeq_epi8_mask(first, Bytes32(b));
    return _mm256_mask_cmplt_epu8_mask(leads, second, Bytes32(from)) |
           _mm256_mask_cmpge_epu8_mask(leads, second, Bytes32(to));
}

// The unit that a character would have if it began at each of the 32 places from s, by the lead bytes of two, three
// and four bytes among them; the places of lows, each behind a lead byte of four, hold its low surrogate.
PANELDESC_TARGET_AVX512 inline __m512i UnitsAt(const unsigned char* s, std::uint32_t two, std::uint32_t three,
                                               std::uint32_t fours, std::uint32_t lows) {
    const __m512i b0 = Widen(s);
    const __m512i c1 = _mm512_and_si512(Widen(s + 1), _mm512_set1_epi16(0x3F));
    const __m512i c2 = _mm512_and_si512(Widen(s + 2), _mm512_set1_epi16(0x3F));
    const __m512i tail = _mm512_or_si512(_mm512_slli_epi16(c1, 6), c2);
    const __m512i value2 = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(b0, _mm512_set1_epi16(0x1F)), 6), c1);
    const __m512i value3 = _mm512_or_si512(_mm512_slli_epi16(b0, 12), tail);
    // A character of four bytes, c: D800 + ((c - 10000) >> 10) at its lead byte, DC00 + (c & 3FF) at the next one.
    const __m512i high =
        _mm512_add_epi16(_mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(b0, _mm512_set1_epi16(7)), 8),
                                         _mm512_or_si512(_mm512_slli_epi16(c1, 2), _mm512_srli_epi16(c2, 4))),
                         _mm512_set1_epi16(static_cast<short>(0xD7C0)));
    const __m512i low = _mm512_or_si512(_mm512_and_si512(tail, _mm512_set1_epi16(0x3FF)),
                                        _mm512_set1_epi16(static_cast<short>(0xDC00)));
    __m512i units = _mm512_mask_mov_epi16(b0, two, value2);
    units = _mm512_mask_mov_epi16(units, three, value3);
    units = _mm512_mask_mov_epi16(units, fours, high);
    units = _mm512_mask_mov_epi16(units, lows, low);
    return units;
}

// The 32 bytes of a block are classified at once; a well-formed block (each continuation byte claimed by the
// lead byte before it, no overlong form, surrogate or value beyond U+10FFFF, the last character within the
// string) gives the unit that a character would have if it began at each place, and the places where one does
// begin are packed together. Any other block goes character by character.
// The units of a well-formed block, packed from the lowest lane up, and the bytes that they take.
struct TBlockUnits {
    __m512i Units;
    std::uint32_t Count;
    std::size_t Taken;
};

PANELDESC_TARGET_AVX512 inline bool DecodeVector(const unsigned char* s, const unsigned char* end, TBlockUnits& block) {
    const std::size_t left = static_cast<std::size_t>(end - s);
    const __m512i bytes = _mm512_loadu_si512(s);
    const __m256i first = _mm512_castsi512_si256(bytes);
    const std::uint64_t continuation =
        _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8(char(0x80))), _mm512_set1_epi8(0x40));
    std::uint32_t inBlock = static_cast<std::uint32_t>(_bzhi_u64(~std::uint64_t(0), std::min<std::size_t>(left, 32)));
    const std::uint32_t four = InRange(first, 0xF0, 5);
    // The low surrogate of a character of four bytes at the last place would fall outside the units of the block.
    inBlock &= ~(four & 0x80000000u);
    const std::uint32_t ascii = InRange(first, 0, 0x80) & inBlock;
    const std::uint32_t two = InRange(first, 0xC2, 0x1E) & inBlock;
    const std::uint32_t three = InRange(first, 0xE0, 0x10) & inBlock;
    const std::uint32_t fours = four & inBlock;
    const std::uint32_t begins = ascii | two | three | fours;
    const std::uint64_t claimed =
        std::uint64_t(two | three | fours) << 1 | std::uint64_t(three | fours) << 2 | std::uint64_t(fours) << 3;
    // The second byte where the lead byte bounds it more narrowly than a continuation byte.
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 1));
    const std::uint32_t narrow =
        (NarrowSecond(first, second, 0xE0, 0xA0, 0xC0) | NarrowSecond(first, second, 0xED, 0x80, 0xA0) |
         NarrowSecond(first, second, 0xF0, 0x90, 0xC0) | NarrowSecond(first, second, 0xF4, 0x80, 0x90)) &
        inBlock;
    const std::uint64_t covered = claimed | inBlock;
    const std::size_t taken = static_cast<std::size_t>(std::popcount(covered));
    const bool wellFormed = ((inBlock & ~continuation & ~begins) | narrow) == 0 && (claimed & ~continuation) == 0 &&
                            (continuation & inBlock & ~claimed) == 0 && taken <= left;
    if (!wellFormed) return false;

    const __m512i units = UnitsAt(s, two, three, fours, fours << 1);
    const std::uint32_t kept = begins | fours << 1;
    block = {_mm512_maskz_compress_epi16(kept, units), static_cast<std::uint32_t>(std::popcount(kept)), taken};
    return true;
}

// A block of a well-formed string, 32 bytes from the last one or the string's start: its lead bytes alone tell where
// characters begin, and each character whose lead byte stands in the block is taken whole, its bytes read behind the
// block as far as they go. So each block is found without the one before it. Only the low surrogate of a character
// of four bytes whose lead byte stands last in the block before falls outside that block's units; it comes first.
// The bytes of the block that lie in the string are the bits of inBlock; lowFirst tells that the block begins with
// the low surrogate of a character of four bytes whose lead byte stands last in the block before.
PANELDESC_TARGET_AVX512 inline TBlockUnits DecodeWellFormedIn(const unsigned char* s, std::uint32_t inBlock,
                                                              bool lowFirst) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const std::uint32_t fours = InRange(first, 0xF0, 5) & inBlock;
    const std::uint32_t lows = fours << 1 | static_cast<std::uint32_t>(lowFirst);
    // ASCII and lead bytes: above 0xBF as signed bytes.
    const std::uint32_t kept = (_mm256_cmpgt_epi8_mask(first, _mm256_set1_epi8(-65)) & inBlock) | lows;
    const __m512i units = UnitsAt(s, InRange(first, 0xC0, 0x20), InRange(first, 0xE0, 0x10), fours, lows);
    return {_mm512_maskz_compress_epi16(kept, units), static_cast<std::uint32_t>(std::popcount(kept)),
            static_cast<std::size_t>(std::popcount(inBlock))};
}

PANELDESC_TARGET_AVX512 inline TBlockUnits DecodeWellFormed(const unsigned char* s, const unsigned char* start,
                                                            const unsigned char* end) {
    const std::size_t left = std::min<std::size_t>(static_cast<std::size_t>(end - s), 32);
    return DecodeWellFormedIn(s, static_cast<std::uint32_t>(_bzhi_u64(~std::uint64_t(0), left)),
                              s != start && s[-1] >= 0xF0);
}

// A block of a string that is known to be well-formed, or of one that may not be, which begins at start.
template <bool WellFormed>
PANELDESC_TARGET_AVX512 inline bool DecodeAny(const unsigned char* s, const unsigned char* start,
                                              const unsigned char* end, TBlockUnits& block) {
    if constexpr (WellFormed) {
        block = DecodeWellFormed(s, start, end);
        return true;
    } else {
        (void)start;
        return DecodeVector(s, end, block);
    }
}

template <bool WellFormed>
PANELDESC_TARGET_AVX512 inline TDecodedBlock DecodeBlock(const unsigned char* s, const unsigned char* start,
                                                         const unsigned char* end, char16_t* u) {
    TBlockUnits block;
    if (!DecodeAny<WellFormed>(s, start, end, block)) return DecodeUtf8Characters(s, end, u);
    _mm512_storeu_si512(u, block.Units);
    return {s + block.Taken, u + block.Count};
}

// The lowest count bits, all 64 from count 64 up.
inline std::uint64_t LowBits(std::size_t count) {
    return count >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1;
}

// Whether the bytes from s to end are well-formed UTF-8; no byte outside them is read.
PANELDESC_TARGET_AVX512 inline bool IsWellFormed(const unsigned char* s, const unsigned char* end) {
    const std::size_t count = static_cast<std::size_t>(end - s);
    __m512i errors = _mm512_setzero_si512();
    __m512i before = _mm512_setzero_si512();
    // The 0 bytes of a block behind the end find a sequence that the end cuts.
    for (std::size_t i = 0; i < count + 3; i += 64) {
        const __m512i v = _mm512_maskz_loadu_epi8(i < count ? LowBits(count - i) : 0, s + i);
        errors = _mm512_or_si512(errors, Utf8ErrorsAvx512(v, before));
        before = v;
    }
    return _mm512_test_epi8_mask(errors, errors) == 0;
}

PANELDESC_TARGET_AVX512 inline __m512i Words(int w) { return _mm512_set1_epi16(static_cast<short>(w)); }

// The units that stand between apostrophes: 32 to 127 but the apostrophe.
PANELDESC_TARGET_AVX512 inline std::uint32_t QuotedUnits(__m512i units) {
    return _mm512_cmplt_epu16_mask(_mm512_sub_epi16(units, Words(32)), Words(96)) &
           _mm512_cmpneq_epi16_mask(units, Words('\''));
}

// x / 10 for every 16-bit x.
PANELDESC_TARGET_AVX512 inline __m512i Tenth(__m512i x) {
    return _mm512_srli_epi16(_mm512_mulhi_epu16(x, Words(0xCCCD)), 3);
}

// Units 8g + 2l + r at place 8l + 2g + r, so that the interleaving within 128-bit lanes below gives each group of
// eight units in order.
alignas(64) constexpr std::uint16_t GroupOrder[32] = {0, 1, 8,  9,  16, 17, 24, 25, 2, 3, 10, 11, 18, 19, 26, 27,
                                                      4, 5, 12, 13, 20, 21, 28, 29, 6, 7, 14, 15, 22, 23, 30, 31};

// The bytes of group that the bits of kept mark, packed together at p.
PANELDESC_TARGET_AVX512 inline char* PutKeptBytes(char* p, std::uint64_t kept, __m512i group) {
    _mm512_storeu_si512(p, _mm512_maskz_compress_epi8(kept, group));
    return p + std::popcount(kept);
}

// 32 units, of which the bits of `in` are in the line; quoted and closing have a bit for each unit that stands
// between apostrophes and for each after which an apostrophe follows. Each unit is given eight bytes: its
// character or "#", the five digits of its code, a free byte and an apostrophe; the bytes that its text takes
// are kept and packed together, eight units at a time.
PANELDESC_TARGET_AVX512 inline char* LayoutHalf(char* p, __m512i units, std::uint32_t in, std::uint32_t quoted,
                                                std::uint32_t closing, __m512i order) {
    const std::uint32_t codes = in & ~quoted;
    __m512i keep = _mm512_maskz_mov_epi16(in, Words(0x01));
    keep = _mm512_mask_add_epi16(keep, codes, keep, Words(0x20));
    keep = _mm512_mask_add_epi16(keep, codes & _mm512_cmpge_epu16_mask(units, Words(10)), keep, Words(0x10));
    keep = _mm512_mask_add_epi16(keep, codes & _mm512_cmpge_epu16_mask(units, Words(100)), keep, Words(0x08));
    keep = _mm512_mask_add_epi16(keep, codes & _mm512_cmpge_epu16_mask(units, Words(1000)), keep, Words(0x04));
    keep = _mm512_mask_add_epi16(keep, codes & _mm512_cmpge_epu16_mask(units, Words(10000)), keep, Words(0x02));
    keep = _mm512_mask_add_epi16(keep, closing, keep, Words(0x80));
    // The masks of the four groups straight from the register: a store and loads of its parts would wait.
    const __m256i keptBytes = _mm512_cvtepi16_epi8(keep);
    const __m128i keptLow = _mm256_castsi256_si128(keptBytes);
    const __m128i keptHigh = _mm256_extracti128_si256(keptBytes, 1);

    const __m512i u = _mm512_permutexvar_epi16(order, units);
    const __m512i q1 = Tenth(u);
    const __m512i q2 = Tenth(q1);
    const __m512i q3 = Tenth(q2);
    const __m512i q4 = Tenth(q3);
    const __m512i ten = Words(10);
    const __m512i d0 = _mm512_sub_epi16(u, _mm512_mullo_epi16(q1, ten));
    const __m512i d1 = _mm512_sub_epi16(q1, _mm512_mullo_epi16(q2, ten));
    const __m512i d2 = _mm512_sub_epi16(q2, _mm512_mullo_epi16(q3, ten));
    const __m512i d3 = _mm512_sub_epi16(q3, _mm512_mullo_epi16(q4, ten));
    const __m512i character = _mm512_mask_blend_epi16(QuotedUnits(u), Words('#'), u);
    const __m512i zeros = Words(0x3030);
    const __m512i w1 = _mm512_or_si512(character, _mm512_slli_epi16(_mm512_add_epi16(q4, Words('0')), 8));
    const __m512i w2 = _mm512_add_epi16(_mm512_or_si512(d3, _mm512_slli_epi16(d2, 8)), zeros);
    const __m512i w3 = _mm512_add_epi16(_mm512_or_si512(d1, _mm512_slli_epi16(d0, 8)), zeros);
    const __m512i w4 = Words(0x2700);
    const __m512i lowPairs = _mm512_unpacklo_epi16(w1, w2);
    const __m512i highPairs = _mm512_unpackhi_epi16(w1, w2);
    const __m512i lowTails = _mm512_unpacklo_epi16(w3, w4);
    const __m512i highTails = _mm512_unpackhi_epi16(w3, w4);
    // Each group by a statement of its own: GCC keeps the groups of a loop or an array in memory.
    p = PutKeptBytes(p, static_cast<std::uint64_t>(_mm_cvtsi128_si64(keptLow)),
                     _mm512_unpacklo_epi32(lowPairs, lowTails));
    p = PutKeptBytes(p, static_cast<std::uint64_t>(_mm_extract_epi64(keptLow, 1)),
                     _mm512_unpackhi_epi32(lowPairs, lowTails));
    p = PutKeptBytes(p, static_cast<std::uint64_t>(_mm_cvtsi128_si64(keptHigh)),
                     _mm512_unpacklo_epi32(highPairs, highTails));
    return PutKeptBytes(p, static_cast<std::uint64_t>(_mm_extract_epi64(keptHigh, 1)),
                        _mm512_unpackhi_epi32(highPairs, highTails));
}

PANELDESC_TARGET_AVX512 inline char* LayoutLine(char* p, __m512i low, __m512i high, std::size_t count) {
    const std::uint64_t in = LowBits(count);
    const std::uint64_t quoted = (QuotedUnits(low) | std::uint64_t(QuotedUnits(high)) << 32) & in;
    // An apostrophe goes between two units of which one is quoted, and behind the last quoted one.
    const std::uint64_t closing = quoted ^ (quoted >> 1);
    *p = '\'';
    p += quoted & 1;
    const __m512i order = _mm512_load_si512(GroupOrder);
    p = LayoutHalf(p, low, static_cast<std::uint32_t>(in), static_cast<std::uint32_t>(quoted),
                   static_cast<std::uint32_t>(closing), order);
    if (count <= 32) return p;
    return LayoutHalf(p, high, static_cast<std::uint32_t>(in >> 32), static_cast<std::uint32_t>(quoted >> 32),
                      static_cast<std::uint32_t>(closing >> 32), order);
}

PANELDESC_TARGET_AVX512 inline char* LayoutLine(char* p, const char16_t* units, std::size_t count) {
    return LayoutLine(p, _mm512_loadu_si512(units), _mm512_loadu_si512(units + 32), count);
}

// The room that each line is given: its text and the reach of the stores behind it.
constexpr std::size_t LineRoom = MaxLineText + LineStoreReach;

// Units 64 to a line; the loads of a last line of fewer read only its units.
PANELDESC_TARGET_AVX512 inline void LayoutLines(TTextBuffer& out, const char16_t* units, std::size_t count, int level) {
    TStringLines lines(out, level, LineRoom);
    if (count > UnitsPerLine) lines.BeginOwnLine();
    for (;;) {
        const std::size_t n = std::min(count, UnitsPerLine);
        const std::uint64_t in = LowBits(n);
        const __m512i low = _mm512_maskz_loadu_epi16(static_cast<__mmask32>(in), units);
        const __m512i high = _mm512_maskz_loadu_epi16(static_cast<__mmask32>(in >> 32), units + 32);
        char* end = LayoutLine(lines.Line(), low, high, n);
        units += n;
        count -= n;
        if (count == 0) {
            lines.Finish(end);
            return;
        }
        lines.Break(end);
    }
}

alignas(64) constexpr std::uint16_t WordPlaces[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

// The units of the second block behind those of the first, across the two halves of one line.
PANELDESC_TARGET_AVX512 inline char* LayoutTwoBlocks(char* p, const TBlockUnits& first, const TBlockUnits& second) {
    const __m512i places = _mm512_load_si512(WordPlaces);
    const __m512i shifted = _mm512_add_epi16(places, Words(32 - static_cast<int>(first.Count)));
    const __mmask32 behind = _mm512_cmpge_epu16_mask(places, Words(static_cast<int>(first.Count)));
    const __m512i low =
        _mm512_permutex2var_epi16(first.Units, _mm512_mask_mov_epi16(places, behind, shifted), second.Units);
    const __m512i high = _mm512_permutexvar_epi16(shifted, second.Units);
    return LayoutLine(p, low, high, first.Count + second.Count);
}

// A string of at most this many bytes takes one line, as each of its units takes a byte at least.
constexpr std::size_t MaxOneLineString = UnitsPerLine;

// A well-formed string of 2 to MaxOneLineString bytes, checked and decoded as two blocks whatever its length, so that
// no branch depends on it; the second block's loads then reach 66 bytes from s. Returns false, writing nothing, for
// an ill-formed string.
PANELDESC_TARGET_AVX512 inline bool LayoutShortString(TTextBuffer& out, const unsigned char* s, std::size_t count) {
    const std::uint64_t in = LowBits(count);
    const __m512i bytes = _mm512_maskz_loadu_epi8(in, s);
    __m512i errors = Utf8ErrorsAvx512(bytes, _mm512_setzero_si512());
    // The zeros behind a shorter string find a sequence that its end cuts; one that ends within the last three
    // places of the block needs a block of zeros behind it for that.
    if (count > 61) errors = _mm512_or_si512(errors, Utf8ErrorsAvx512(_mm512_setzero_si512(), bytes));
    if (_mm512_test_epi8_mask(errors, errors) != 0) return false;
    const TBlockUnits first = DecodeWellFormedIn(s, static_cast<std::uint32_t>(in), false);
    const TBlockUnits second =
        DecodeWellFormedIn(s + DecodeBlockBytes, static_cast<std::uint32_t>(in >> 32), (count > 32) & (s[31] >= 0xF0));
    out.Commit(LayoutTwoBlocks(out.Room(LineRoom), first, second));
    return true;
}

// The units of a string decoded at most this many at a time before their lines are laid out, so that the loads
// of a line seldom wait for the stores of the blocks just decoded.
constexpr std::size_t ChunkUnits = 512;

// Behind the place of the last unit of the well-formed bytes from s to end (at least one): behind the last
// character's lead byte, or behind the byte after it, which holds the low surrogate of a character of four bytes.
inline const unsigned char* LastUnitEnd(const unsigned char* s, const unsigned char* end) {
    const unsigned char* lead = end - 1;
    while (lead != s && (*lead & 0xC0) == 0x80) --lead;
    return lead + (*lead >= 0xF0 ? 2 : 1);
}

// UTF-8 decoded block by block into units, a chunk at a time, and the lines of each chunk laid out; a string that
// may be ill-formed but whose one or two blocks are not goes from the decoder's vectors straight to its line (a
// well-formed string of up to two blocks took the one-line path before it came here).
template <bool WellFormed>
PANELDESC_TARGET_AVX512 inline void LayoutDecodedLines(TTextBuffer& out, const unsigned char* s,
                                                       const unsigned char* end, int level) {
    TStringLines lines(out, level, LineRoom);
    const unsigned char* const start = s;
    // Where the blocks that give units end: for a well-formed string, whose blocks stand at fixed places, behind
    // the place of its last unit, as a last block may hold nothing but the rest of a character begun before it.
    const unsigned char* const stop = WellFormed ? LastUnitEnd(s, end) : end;
    TBlockUnits first;
    if (!WellFormed && static_cast<std::size_t>(end - s) <= 2 * DecodeBlockBytes &&
        DecodeAny<WellFormed>(s, start, end, first)) {
        if (s + first.Taken >= stop) {
            lines.Finish(LayoutLine(lines.Line(), first.Units, _mm512_setzero_si512(), first.Count));
            return;
        }
        TBlockUnits second;
        if (DecodeAny<WellFormed>(s + first.Taken, start, end, second) && s + first.Taken + second.Taken >= stop) {
            lines.Finish(LayoutTwoBlocks(lines.Line(), first, second));
            return;
        }
    }
    char16_t staged[ChunkUnits + DecodeBlockRoom];
    std::size_t count = 0;
    bool firstLine = true;
    for (;;) {
        while (count < ChunkUnits && s < stop) {
            const TDecodedBlock decoded = DecodeBlock<WellFormed>(s, start, end, staged + count);
            s = decoded.Bytes;
            count = static_cast<std::size_t>(decoded.Units - staged);
        }
        const bool ends = s >= stop;
        if (firstLine && !(ends && count <= UnitsPerLine)) lines.BeginOwnLine();
        firstLine = false;
        // Every full line that more units follow.
        std::size_t at = 0;
        for (; count - at > UnitsPerLine || (!ends && count - at == UnitsPerLine); at += UnitsPerLine)
            lines.Break(LayoutLine(lines.Line(), staged + at, UnitsPerLine));
        if (ends) {
            lines.Finish(LayoutLine(lines.Line(), staged + at, count - at));
            return;
        }
        count -= at;
        std::memmove(staged, staged + at, count * sizeof(char16_t));
    }
}

} // namespace

// Below this many bytes a string that the one-line path refused (an ill-formed one, or a single byte) takes fewer
// steps piece by piece than a block and a line of it.
constexpr std::size_t MinBlockString = 20;

PANELDESC_TARGET_AVX512 void LayoutUtf8BlocksAvx512(TTextBuffer& out, const unsigned char* s, const unsigned char* end,
                                                    int level) {
    const std::size_t count = static_cast<std::size_t>(end - s);
    if (count >= 2 && count <= MaxOneLineString && LayoutShortString(out, s, count)) return;
    if (count < MinBlockString) {
        LayoutUtf8Pieces(out, s, end, level);
        return;
    }
    // A well-formed string, as most are, is checked once and not again block by block.
    if (IsWellFormed(s, end))
        LayoutDecodedLines<true>(out, s, end, level);
    else
        LayoutDecodedLines<false>(out, s, end, level);
}

PANELDESC_TARGET_AVX512 void LayoutUnitLinesAvx512(TTextBuffer& out, const char16_t* units, std::size_t count,
                                                   int level) {
    LayoutLines(out, units, count, level);
}
#endif
