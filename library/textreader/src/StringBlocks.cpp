#include "StringBlocks.h"

#include "UnitBytes.h"

#include "paneldesc/core/UnicodeChars.h"
#include "paneldesc/core/VectorTargets.h"
#include "paneldesc/numbers/EightDigits.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bit i stands for byte i of the block.
struct TBlockMasks {
    std::uint64_t Quote = 0;
    std::uint64_t Hash = 0;
    std::uint64_t Digit = 0;
    // A line feed, a carriage return or a 0: none may stand in a quoted piece.
    std::uint64_t Stop = 0;
    std::uint64_t High = 0;
};

// Where the decoding of a token stands between its blocks.
struct TBlockState {
    // All ones while a quoted piece goes on from the block before.
    std::uint64_t InQuote = 0;
    // Where the joined text of a high surrogate code ends the output of the block before, else nullptr.
    char* HighOut = nullptr;
};

// A byte block of 64 and the bytes read behind it, in which the codes' UTF-8 bytes replace their text.
struct alignas(64) TBlockBytes {
    char Bytes[64];
    // Where the four bytes stored for a code too short to hold them go.
    char Spill[8];
};

// Bit i is the parity of the bits 0 to i.
inline std::uint64_t PrefixParity(std::uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

inline std::uint64_t BitsBelow(int n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

inline void StoreEntry(char* out, std::uint32_t entry) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &entry, 4);
    } else {
        for (int k = 0; k < 4; ++k) out[k] = static_cast<char>(entry >> (8 * k));
    }
}

// The joined text of a surrogate pair: four bytes of UTF-8.
inline void StorePair(char* out, std::uint32_t high, std::uint32_t low) { PutUtf8(out, JoinSurrogates(high, low)); }

// What one block gives: the bytes to keep (the quoted ones, the codes' UTF-8) and how far the block reaches.
struct TBlockPlan {
    std::uint64_t Keep = 0;
    // The quoted bytes kept, the "#" of each code the block takes, and the bytes below the block's reach.
    std::uint64_t Content = 0;
    std::uint64_t Codes = 0;
    std::uint64_t Below = 0;
    // The digits of the codes, within the block and behind it.
    std::uint64_t CodeDigits = 0;
    // The bytes of the block taken: up to the token's end when it ends in the block, else Step.
    int Taken = 64;
    // Where the next block begins: 64, or the "#" of a code at the block's end that may go on behind it.
    int Step = 64;
    bool Ends = false;
    // A code that the blocks do not take.
    bool Bail = false;
};

// Plans a block at p from its masks: how far it reaches, its quoted bytes and its codes, counted into result.
// Returns false when the decoding stops there (a code the blocks do not take, or a piece left open).
[[gnu::always_inline]] inline bool FrameBlock(const TBlockMasks& m, const char* p, TBlockState& state,
                                              TStringBlocks& result, TBlockPlan& plan) {
    // The next block's place follows from few steps, so that it is loaded while this one is decoded: whether the
    // block ends in a quoted piece from the parity of its apostrophes, and whether it ends in a code from its last
    // byte that is no digit, which is then the code's "#".
    const bool endsQuoted = ((std::popcount(m.Quote) ^ state.InQuote) & 1) != 0;
    const bool straddles = !endsQuoted && m.Hash != 0 && std::countl_zero(m.Hash) == std::countl_zero(~m.Digit);
    plan.Step = straddles ? 63 - std::countl_zero(m.Hash) : 64;
    const std::uint64_t inside = PrefixParity(m.Quote) ^ state.InQuote;
    const std::uint64_t hashes = m.Hash & ~inside;
    // A code's digits: a carry added at the first digit behind each "#" runs through the digits that follow.
    const std::uint64_t firstDigits = (hashes << 1) & m.Digit;
    const std::uint64_t codeDigits = ((m.Digit + firstDigits) ^ m.Digit) & m.Digit;
    const std::uint64_t others = ~(inside | m.Quote | hashes | codeDigits);
    plan.Ends = others != 0;
    const int limit = plan.Ends ? std::countr_zero(others) : plan.Step;
    if (!plan.Ends && limit == 0) [[unlikely]] {
        plan.Bail = true;
        return false;
    }
    plan.Taken = limit;
    const std::uint64_t below = BitsBelow(limit);
    if ((inside & m.Stop & below) != 0) {
        result.Unclosed = true;
        return false;
    }
    // A closing apostrophe followed at once by another stands for one.
    const std::uint64_t quoteNext = (m.Quote >> 1) | (std::uint64_t{p[64] == '\''} << 63);
    const std::uint64_t content = ((inside & ~m.Quote) | (m.Quote & ~inside & quoteNext)) & below;
    result.HighQuoted |= (content & m.High) != 0;
    plan.Content = content;
    plan.Codes = hashes & below;
    plan.Below = below;
    plan.CodeDigits = codeDigits;
    result.Units += static_cast<std::size_t>(std::popcount(content) + std::popcount(plan.Codes));
    state.InQuote = endsQuoted ? ~std::uint64_t{0} : 0;
    return true;
}

// Puts the codes' bytes of a planned block in block, one code after another; out is where the block's bytes go,
// moved back by a surrogate pair whose halves meet across the blocks. Returns false for a code the blocks do not
// take.
[[gnu::always_inline]] inline bool PlaceCodes(const TBlockMasks& m, const char* p, TBlockBytes& block,
                                              TBlockState& state, TStringBlocks& result, TBlockPlan& plan, char*& out) {
    std::uint64_t keep = plan.Content;
    std::uint64_t codes = plan.Codes;
    // The "#" and end of the last high surrogate code, while nothing has been kept behind it.
    int high = -1, highEnd = 0;
    std::uint32_t highUnit = 0;
    bool first = true;
    while (codes != 0) {
        const int h = std::countr_zero(codes);
        codes &= codes - 1;
        // The digits end within the block, which ends at the first "#" of a code that does not.
        const int count = std::countr_one(m.Digit >> (h + 1));
        if (count >= 8) {
            plan.Bail = true;
            return false;
        }
        const std::uint32_t number =
            count == 0 ? 0 : static_cast<std::uint32_t>(DigitsValue(LoadTextWord(p + h + 1), count));
        result.WideCode |= number >= 128;
        const std::uint32_t unit = number & 0xFFFF;
        const bool wasFirst = first;
        first = false;
        if (IsSurrogate(unit)) [[unlikely]] {
            if (IsLowSurrogate(unit)) {
                if (high >= 0 && (keep & BitsBelow(h) & ~BitsBelow(highEnd)) == 0) {
                    StorePair(block.Bytes + high, highUnit, unit);
                    keep |= std::uint64_t{0xF} << high;
                    --result.LoneSurrogates;
                    high = -1;
                    continue;
                }
                if (wasFirst && state.HighOut != nullptr && state.HighOut == out && (keep & BitsBelow(h)) == 0) {
                    // The high half ends the output of the block before.
                    out -= 3;
                    std::uint32_t before = static_cast<std::uint32_t>(static_cast<unsigned char>(out[1]) & 0x3F) << 6 |
                                           (static_cast<unsigned char>(out[2]) & 0x3F);
                    StorePair(out, 0xD000 | before, unit);
                    out += 4;
                    --result.LoneSurrogates;
                    high = -1;
                    continue;
                }
                high = -1;
            } else {
                high = h;
                highEnd = h + 1 + count;
                highUnit = unit;
            }
            ++result.LoneSurrogates;
        } else {
            high = -1;
        }
        const std::uint32_t entry = UnitBytes[unit];
        // A code of fewer than three digits is below 128: one byte, and no room for the other three.
        StoreEntry(count >= 3 ? block.Bytes + h : block.Spill, entry);
        block.Bytes[h] = static_cast<char>(entry & 0xFF);
        keep |= ((std::uint64_t{1} << (entry >> 24)) - 1) << h;
    }
    plan.Keep = keep;
    // A high half whose three bytes end the block's output may meet its low half in the next block.
    state.HighOut = nullptr;
    if (high >= 0 && (keep >> (high + 3)) == 0) state.HighOut = out + std::popcount(keep);
    return true;
}

// Plain C++: a table of each byte's classes, gathered eight bytes at a time.
enum TByteClass : std::uint8_t { bcQuote = 1, bcHash = 2, bcDigit = 4, bcStop = 8, bcHigh = 16 };

constexpr std::array<std::uint8_t, 256> ByteClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    classes['\''] = bcQuote;
    classes['#'] = bcHash;
    for (int c = '0'; c <= '9'; ++c) classes[c] = bcDigit;
    classes['\n'] = classes['\r'] = classes[0] = bcStop;
    for (int c = 128; c < 256; ++c) classes[c] = bcHigh;
    return classes;
}();

// The eight bits of the lowest bit of each byte of word.
inline std::uint64_t GatherLowBits(std::uint64_t word) {
    return ((word & 0x0101010101010101) * 0x0102040810204080) >> 56;
}

inline TBlockMasks ClassifyPortable(const char* p) {
    TBlockMasks m;
    for (int w = 0; w < 8; ++w) {
        std::uint64_t classes = 0;
        for (int k = 0; k < 8; ++k)
            classes |= std::uint64_t{ByteClasses[static_cast<unsigned char>(p[8 * w + k])]} << (8 * k);
        m.Quote |= GatherLowBits(classes) << (8 * w);
        m.Hash |= GatherLowBits(classes >> 1) << (8 * w);
        m.Digit |= GatherLowBits(classes >> 2) << (8 * w);
        m.Stop |= GatherLowBits(classes >> 3) << (8 * w);
        m.High |= GatherLowBits(classes >> 4) << (8 * w);
    }
    return m;
}

// Each byte stored in turn, the output moving on past the kept ones.
inline char* CompressPortable(const char* bytes, std::uint64_t keep, char* out) {
    if (keep == ~std::uint64_t{0}) {
        std::memcpy(out, bytes, 64);
        return out + 64;
    }
    const int end = 64 - std::countl_zero(keep);
    for (int i = 0; i < end; ++i) {
        *out = bytes[i];
        out += (keep >> i) & 1;
    }
    return out;
}

// The loop over the blocks, with the level's classification and packing.
template <class Classify, class Compress>
[[gnu::always_inline]] inline TStringBlocks DecodeBlocks(const char* p, char* out, Classify classify,
                                                         Compress compress) {
    TStringBlocks result;
    TBlockState state;
    TBlockBytes block;
    for (;;) {
        std::memcpy(block.Bytes, p, 64);
        const TBlockMasks masks = classify(p);
        TBlockPlan plan;
        if (!FrameBlock(masks, p, state, result, plan) || !PlaceCodes(masks, p, block, state, result, plan, out))
            return result;
        out = compress(block.Bytes, plan.Keep, out);
        if (plan.Ends) {
            result.End = p + plan.Taken;
            break;
        }
        p += plan.Step;
    }
    result.Out = out;
    return result;
}

TStringBlocks DecodePortable(const char* p, char* out) {
    return DecodeBlocks(p, out, ClassifyPortable, CompressPortable);
}

#if defined(__SSE2__)
inline __m128i Set16(char c) { return _mm_set1_epi8(c); }

inline std::uint64_t Mask16(__m128i v, int chunk) {
    return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(v))} << (16 * chunk);
}

inline TBlockMasks ClassifySse2(const char* p) {
    TBlockMasks m;
    for (int chunk = 0; chunk < 4; ++chunk) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * chunk));
        m.Quote |= Mask16(_mm_cmpeq_epi8(v, Set16('\'')), chunk);
        m.Hash |= Mask16(_mm_cmpeq_epi8(v, Set16('#')), chunk);
        m.Digit |= Mask16(
            _mm_cmplt_epi8(_mm_add_epi8(v, Set16(static_cast<char>(0x80 - '0'))), Set16(static_cast<char>(0x80 + 10))),
            chunk);
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, Set16('\n')), _mm_cmpeq_epi8(v, Set16('\r'))),
                                          _mm_cmpeq_epi8(v, _mm_setzero_si128()));
        m.Stop |= Mask16(stop, chunk);
        m.High |= Mask16(v, chunk);
    }
    return m;
}

TStringBlocks DecodeSse2(const char* p, char* out) { return DecodeBlocks(p, out, ClassifySse2, CompressPortable); }
#endif

#if defined(PANELDESC_X86_VECTORS)
// For each eight-bit mask, the positions of its set bits, packed to the front.
constexpr std::array<std::uint64_t, 256> PackIndices = [] {
    std::array<std::uint64_t, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        std::uint64_t indices = 0;
        int n = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            if (mask >> bit & 1) indices |= std::uint64_t{bit} << (8 * n++);
        table[mask] = indices;
    }
    return table;
}();

PANELDESC_TARGET_AVX2 inline std::uint64_t Mask32(__m256i v, int half) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(v))} << (32 * half);
}

PANELDESC_TARGET_AVX2 inline TBlockMasks ClassifyAvx2(const char* p) {
    TBlockMasks m;
    for (int half = 0; half < 2; ++half) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * half));
        m.Quote |= Mask32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\'')), half);
        m.Hash |= Mask32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('#')), half);
        const __m256i digit = _mm256_cmpeq_epi8(
            _mm256_min_epu8(_mm256_sub_epi8(v, _mm256_set1_epi8('0')), _mm256_set1_epi8(10)), _mm256_set1_epi8(10));
        m.Digit |= ~Mask32(digit, half) & (std::uint64_t{0xFFFFFFFF} << (32 * half));
        const __m256i stop = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r'))),
            _mm256_cmpeq_epi8(v, _mm256_setzero_si256()));
        m.Stop |= Mask32(stop, half);
        m.High |= Mask32(v, half);
    }
    return m;
}

// Eight bytes at a time, shuffled by the table's positions for their eight bits of the mask.
PANELDESC_TARGET_AVX2 inline char* CompressAvx2(const char* bytes, std::uint64_t keep, char* out) {
    for (int group = 0; group < 8; ++group) {
        const unsigned bits = static_cast<unsigned>(keep >> (8 * group)) & 0xFF;
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + 8 * group));
        const __m128i order = _mm_cvtsi64_si128(static_cast<long long>(PackIndices[bits]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(v, order));
        out += std::popcount(bits);
    }
    return out;
}

PANELDESC_TARGET_AVX2 TStringBlocks DecodeAvx2(const char* p, char* out) {
    return DecodeBlocks(p, out, ClassifyAvx2, CompressAvx2);
}

PANELDESC_TARGET_AVX512 inline TBlockMasks ClassifyAvx512(const char* p) {
    const __m512i v = _mm512_loadu_si512(p);
    TBlockMasks m;
    m.Quote = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\''));
    m.Hash = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('#'));
    m.Digit = _mm512_cmplt_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8('0')), _mm512_set1_epi8(10));
    m.Stop = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n')) | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r')) |
             _mm512_testn_epi8_mask(v, v);
    m.High = _mm512_movepi8_mask(v);
    return m;
}

PANELDESC_TARGET_AVX512 inline char* CompressAvx512(const char* bytes, std::uint64_t keep, char* out) {
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(keep, _mm512_load_si512(bytes)));
    return out + std::popcount(keep);
}

// GCC 12 warns of the undefined vectors that its own 512-bit intrinsics start from.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Byte i is i.
alignas(64) constexpr std::array<std::uint8_t, 64> ByteIndices = [] {
    std::array<std::uint8_t, 64> bytes{};
    for (int i = 0; i < 64; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}();

// The values of codes: the digits of each lie in an eight-byte lane of their own, its last digit in the lane's last
// byte and zeros before its first, and are summed in pairs, fours and eights. One half of the lanes takes codes 0,
// 1, 4, 5, 8, 9, 12 and 13, the other the rest, so that the last step leaves code k in 32-bit lane k.
alignas(64) constexpr std::array<std::array<std::uint8_t, 64>, 2> CodeLanes = [] {
    std::array<std::array<std::uint8_t, 64>, 2> lanes{};
    for (int half = 0; half < 2; ++half)
        for (int q = 0; q < 8; ++q)
            for (int k = 0; k < 8; ++k)
                lanes[half][8 * q + k] = static_cast<std::uint8_t>(4 * (q >> 1) + 2 * half + (q & 1));
    return lanes;
}();

// The i-th digit of a code of at most eight digits in a lane: byte k of its lane is the byte 7 - k before its end.
PANELDESC_TARGET_AVX512 inline __m512i GatherCodeDigits(__m512i digits, __m512i hashAt, __m512i lastAt, int half) {
    const __m512i spread = _mm512_load_si512(CodeLanes[half].data());
    const __m512i back = _mm512_set1_epi64(static_cast<long long>(0x00FFFEFDFCFBFAF9));
    const __m512i at = _mm512_add_epi8(_mm512_permutexvar_epi8(spread, lastAt), back);
    const __mmask64 own = _mm512_cmpgt_epi8_mask(at, _mm512_permutexvar_epi8(spread, hashAt));
    const __m512i lane = _mm512_maskz_permutexvar_epi8(own, at, digits);
    return _mm512_madd_epi16(_mm512_maddubs_epi16(lane, _mm512_set1_epi16(0x010A)), _mm512_set1_epi32(0x00010064));
}

// The UTF-8 bytes of each 32-bit lane's character, of one to four bytes by two, three and four.
PANELDESC_TARGET_AVX512 inline __m512i Utf8Lanes(__m512i cp, __mmask16 two, __mmask16 three, __mmask16 four) {
    // Bytes: the bits from 18, 12, 6 and 0, the last three marked as continuation bytes.
    const __m512i fields = _mm512_multishift_epi64_epi8(_mm512_set1_epi64(0x20262C3200060C12), cp);
    const __m512i tail =
        _mm512_ternarylogic_epi32(fields, _mm512_set1_epi32(0x3F3F3F3F), _mm512_set1_epi32(0x80808000), 0xEA);
    __m512i shift = _mm512_mask_mov_epi32(_mm512_set1_epi32(16), three, _mm512_set1_epi32(8));
    shift = _mm512_mask_mov_epi32(shift, four, _mm512_setzero_si512());
    __m512i lead = _mm512_mask_mov_epi32(_mm512_set1_epi32(0xC0), three, _mm512_set1_epi32(0xE0));
    lead = _mm512_mask_mov_epi32(lead, four, _mm512_set1_epi32(0xF0));
    return _mm512_mask_or_epi32(cp, two, _mm512_srlv_epi32(tail, shift), lead);
}

// Puts the codes of a planned block, at most 16 of at most seven digits, in bytes, all at once: each code's UTF-8
// in place of its text, a surrogate pair's four bytes in place of its high half's.
PANELDESC_TARGET_AVX512 inline void PlaceCodesAvx512(__m512i& bytes, TBlockState& state, TStringBlocks& result,
                                                     TBlockPlan& plan, char*& out) {
    const std::uint64_t codes = plan.Codes;
    const int n = std::popcount(codes);
    const std::uint64_t lasts = (codes | plan.CodeDigits) & ~(plan.CodeDigits >> 1) & plan.Below;
    const __m512i indices = _mm512_load_si512(ByteIndices.data());
    const __m512i hashAt = _mm512_maskz_compress_epi8(codes, indices);
    const __m512i lastAt = _mm512_maskz_compress_epi8(lasts, indices);
    const __m512i digits = _mm512_sub_epi8(bytes, _mm512_set1_epi8('0'));
    const __m512i fours =
        _mm512_packus_epi32(GatherCodeDigits(digits, hashAt, lastAt, 0), GatherCodeDigits(digits, hashAt, lastAt, 1));
    const __m512i values = _mm512_madd_epi16(fours, _mm512_set1_epi32(0x00012710));
    const __mmask16 used = static_cast<__mmask16>((std::uint32_t{1} << n) - 1);
    result.WideCode |= _mm512_mask_cmpge_epu32_mask(used, values, _mm512_set1_epi32(128)) != 0;
    const __m512i unit = _mm512_and_si512(values, _mm512_set1_epi32(0xFFFF));
    const __mmask16 surrogates = _mm512_mask_cmpeq_epi32_mask(used, _mm512_and_si512(unit, _mm512_set1_epi32(0xF800)),
                                                              _mm512_set1_epi32(0xD800));
    const __mmask16 highs = _mm512_mask_cmpeq_epi32_mask(surrogates, _mm512_and_si512(unit, _mm512_set1_epi32(0xFC00)),
                                                         _mm512_set1_epi32(0xD800));
    const std::uint32_t lows = surrogates & ~highs;
    // Code k follows code k - 1 with nothing kept between them: the order of the codes and the quoted bytes.
    const std::uint64_t order = _pext_u64(codes, codes | plan.Content);
    const std::uint32_t follows = static_cast<std::uint32_t>(_pext_u64(order & (order << 1), order));
    std::uint32_t joined = lows & (static_cast<std::uint32_t>(highs) << 1) & follows;
    if ((lows & 1) != 0 && state.HighOut != nullptr && state.HighOut == out &&
        (plan.Content & BitsBelow(std::countr_zero(codes))) == 0) [[unlikely]] {
        // The high half ends the output of the block before.
        out -= 3;
        const std::uint32_t before = static_cast<std::uint32_t>(static_cast<unsigned char>(out[1]) & 0x3F) << 6 |
                                     (static_cast<unsigned char>(out[2]) & 0x3F);
        StorePair(out, 0xD000 | before, static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(unit))));
        out += 4;
        joined |= 1;
    }
    result.LoneSurrogates += std::popcount(static_cast<std::uint32_t>(surrogates)) - 2 * std::popcount(joined);
    // A high half before its low half gives their character; the low half gives nothing.
    const __m512i next = _mm512_alignr_epi32(unit, unit, 1);
    const __m512i pair =
        _mm512_add_epi32(_mm512_slli_epi32(unit, 10), _mm512_sub_epi32(next, _mm512_set1_epi32(0x35FDC00)));
    const __m512i cp = _mm512_mask_mov_epi32(unit, static_cast<__mmask16>(joined >> 1), pair);
    const __mmask16 one = static_cast<__mmask16>(used & ~joined);
    const __mmask16 two = _mm512_mask_cmpge_epu32_mask(one, cp, _mm512_set1_epi32(0x80));
    const __mmask16 three = _mm512_mask_cmpge_epu32_mask(one, cp, _mm512_set1_epi32(0x800));
    const __mmask16 four = _mm512_mask_cmpge_epu32_mask(one, cp, _mm512_set1_epi32(0x10000));
    const std::uint64_t laneBytes = _pdep_u64(one, 0x1111111111111111) | _pdep_u64(two, 0x2222222222222222) |
                                    _pdep_u64(three, 0x4444444444444444) | _pdep_u64(four, 0x8888888888888888);
    const __m512i stream = _mm512_maskz_compress_epi8(laneBytes, Utf8Lanes(cp, two, three, four));
    const std::uint64_t placed =
        _pdep_u64(one, codes) | _pdep_u64(two, codes) << 1 | _pdep_u64(three, codes) << 2 | _pdep_u64(four, codes) << 3;
    bytes = _mm512_mask_expand_epi8(bytes, placed, stream);
    plan.Keep = plan.Content | placed;
    // A high half whose three bytes end the block's output may meet its low half in the next block.
    // A block without codes leaves n at 0, and no high half.
    const int last = 63 - std::countl_zero(codes | 1);
    const bool highEnds = (static_cast<std::uint32_t>(highs) << 1 >> n & 1) != 0 && (plan.Content >> last) == 0;
    state.HighOut = highEnds ? out + std::popcount(plan.Keep) : nullptr;
}

// Codes of eight digits or more, or runs of more than 16 codes in a block, are put one after another.
inline bool FitsCodeLanes(const TBlockPlan& plan) {
    std::uint64_t runs = plan.CodeDigits & plan.Below;
    runs &= runs >> 1;
    runs &= runs >> 2;
    runs &= runs >> 4;
    return runs == 0 && std::popcount(plan.Codes) <= 16;
}

PANELDESC_TARGET_AVX512 TStringBlocks DecodeAvx512(const char* p, char* out) {
    TStringBlocks result;
    TBlockState state;
    for (;;) {
        __m512i bytes = _mm512_loadu_si512(p);
        const TBlockMasks masks = ClassifyAvx512(p);
        TBlockPlan plan;
        if (!FrameBlock(masks, p, state, result, plan)) return result;
        if (plan.Codes == 0) {
            plan.Keep = plan.Content;
            state.HighOut = nullptr;
        } else if (FitsCodeLanes(plan)) [[likely]] {
            PlaceCodesAvx512(bytes, state, result, plan, out);
        } else {
            TBlockBytes block;
            _mm512_store_si512(block.Bytes, bytes);
            if (!PlaceCodes(masks, p, block, state, result, plan, out)) return result;
            bytes = _mm512_load_si512(block.Bytes);
        }
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(plan.Keep, bytes));
        out += std::popcount(plan.Keep);
        if (plan.Ends) {
            result.End = p + plan.Taken;
            break;
        }
        p += plan.Step;
    }
    result.Out = out;
    return result;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

} // namespace

TStringBlockDecoder StringBlockDecoderFor(TVectorLevel level) {
    switch (level) {
#if defined(PANELDESC_X86_VECTORS)
    case TVectorLevel::vlAvx512: return DecodeAvx512;
    case TVectorLevel::vlAvx2: return DecodeAvx2;
#endif
#if defined(__SSE2__)
    case TVectorLevel::vlSse2: return DecodeSse2;
#endif
    default: return DecodePortable;
    }
}
