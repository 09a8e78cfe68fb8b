#include "paneldesc/numbers/DecimalScan.h"

#include "paneldesc/numbers/EightDigits.h"
#include "paneldesc/numbers/PowersOfTen.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t KeptDigits = 19;

bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The text's bytes from p on, eight at a time, the first in the lowest byte and zeros beyond the end. Never
// reads outside the text: the last eight bytes are read and shifted when fewer than eight remain.
class TWords {
public:
    TWords(const char* begin, const char* end) : FBegin(begin), FEnd(end) {}

    std::uint64_t At(const char* p) const {
        auto rest = static_cast<std::size_t>(FEnd - p);
        if (rest >= 8) return LoadTextWord(p);
        if (rest == 0) return 0;
        if (FEnd - FBegin >= 8) return LoadTextWord(FEnd - 8) >> (8 * (8 - rest));
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < rest; ++i) word |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
        return word;
    }
    // The byte at p, or 0 at the end.
    unsigned char Byte(const char* p) const { return p == FEnd ? 0 : static_cast<unsigned char>(*p); }

private:
    const char* FBegin;
    const char* FEnd;
};

// The bytes of a buffer that goes on behind the number, with room to read eight bytes from any byte of it on.
class TPaddedWords {
public:
    std::uint64_t At(const char* p) const { return LoadTextWord(p); }
    unsigned char Byte(const char* p) const { return static_cast<unsigned char>(*p); }
};

int LeadingZeros(std::uint64_t word) {
    std::uint64_t other = word ^ EightZeros;
    return other == 0 ? 8 : __builtin_ctzll(other) / 8;
}

template <typename Words> const char* SkipZeros(const Words& words, const char* p) {
    if (words.Byte(p) != '0') return p;
    for (int count = 8; count == 8; p += count) count = LeadingZeros(words.At(p));
    return p;
}

// Reads the digits from p on: the first 19 significant ones into the mantissa, the rest only as a power of
// ten. Digits of the fraction lower the exponent; leading zeros must have been skipped. Holds its state itself,
// so that it stays in registers.
template <typename Words> class TDigitReader {
public:
    explicit TDigitReader(const Words& words) : FWords(words) {}

    template <bool Fraction> const char* Read(const char* p) {
        for (;;) {
            std::uint64_t word = FWords.At(p);
            int count = LeadingDigits(word);
            if (count == 0) return p;
            int kept = std::min(count, static_cast<int>(KeptDigits) - FKept);
            if (kept > 0) {
                FMantissa = FMantissa * TenPowers[kept] + DigitsValue(word, kept);
                FKept += kept;
                if (Fraction) FExponent -= kept;
            }
            if (kept < count) Drop<Fraction>(word, kept, count);
            p += count;
            if (count < 8) return p;
        }
    }

    void AddExponent(std::int64_t exponent) { FExponent += exponent; }
    std::uint64_t Mantissa() const { return FMantissa; }

    void Fill(TDecimalHead& head) const {
        head.Mantissa = FMantissa;
        head.Exponent = FMantissa == 0 ? 0 : FExponent;
        head.Truncated = FTruncated;
    }

private:
    // The word's digits from kept to count are beyond the kept ones: each of the whole part raises the
    // exponent.
    template <bool Fraction> void Drop(std::uint64_t word, int kept, int count) {
        std::uint64_t dropped = (word ^ EightZeros) >> (8 * kept);
        if (count < 8) dropped &= (std::uint64_t(1) << (8 * (count - kept))) - 1;
        if (dropped != 0) FTruncated = true;
        if (!Fraction) FExponent += count - kept;
    }

    const Words& FWords;
    std::uint64_t FMantissa = 0;
    std::int64_t FExponent = 0;
    int FKept = 0;
    bool FTruncated = false;
};

// Exponents beyond this bound are saturated; every format overflows or underflows long before.
constexpr std::int64_t ExponentBound = 100000000;

// The exponent behind "E": an optional sign and at least one digit. Returns the end of its digits, or nullptr
// without a digit. Up to seven digits, below the bound, are valued at once.
template <typename Words> const char* ReadExponent(const Words& words, const char* p, std::int64_t& exponent) {
    bool negative = false;
    if (words.Byte(p) == '+' || words.Byte(p) == '-') negative = words.Byte(p++) == '-';
    std::uint64_t word = words.At(p);
    int count = LeadingDigits(word);
    if (count == 0) return nullptr;
    std::int64_t value = 0;
    if (count < 8) {
        value = static_cast<std::int64_t>(DigitsValue(word, count));
        p += count;
    } else {
        for (; IsDigit(static_cast<char>(words.Byte(p))); ++p)
            value = std::min(value * 10 + (words.Byte(p) - '0'), ExponentBound);
    }
    exponent = negative ? -value : value;
    return p;
}

// The longest beginning of the text from p on in the notation that ParseDecimal accepts: an exponent letter
// without digits behind it is left out. Returns its end, or nullptr when no digit begins it.
template <typename Words> const char* ReadDecimal(const Words& words, const char* p, TDecimalHead& head) {
    head.Negative = words.Byte(p) == '-';
    if (head.Negative) ++p;
    const char* digits = p;
    TDigitReader<Words> reader(words);
    p = reader.template Read<false>(SkipZeros(words, p));
    bool anyDigit = p != digits;
    if (words.Byte(p) == '.') {
        const char* fraction = ++p;
        if (reader.Mantissa() == 0) {
            p = SkipZeros(words, p);
            reader.AddExponent(fraction - p);
        }
        p = reader.template Read<true>(p);
        anyDigit = anyDigit || p != fraction;
    }
    if (!anyDigit) return nullptr;
    // Only "E" and "e" give "e" with the 0x20 bit set.
    if ((words.Byte(p) | 0x20) == 'e') {
        std::int64_t exponent = 0;
        if (const char* end = ReadExponent(words, p + 1, exponent)) {
            reader.AddExponent(exponent);
            p = end;
        }
    }
    reader.Fill(head);
    return p;
}

#if defined(__SSE2__)
// Tokens of up to 32 bytes, as nearly all are, are classified sixteen bytes at a time: no byte is tested alone, and
// the significant digits are taken at once, from the first to the last.
constexpr std::size_t ShortLength = 32;
// The words put together here take the first byte as the lowest, as every machine with these instructions does.
static_assert(std::endian::native == std::endian::little);

// A short token's bytes, eight from any offset on, zeros beyond its end; never read outside it.
class TShortToken {
public:
    TShortToken(const char* text, std::size_t size) : FText(text), FSize(size) {
        if (size >= 8) return;
        // Up to seven bytes as two overlapping halves, or as the first, middle and last byte.
        if (size >= 4) {
            std::uint32_t first, last;
            std::memcpy(&first, text, 4);
            std::memcpy(&last, text + size - 4, 4);
            FSmall = first | (std::uint64_t(last) << (8 * (size - 4)));
        } else {
            FSmall = Byte(0) | (Byte(size / 2) << (8 * (size / 2))) | (Byte(size - 1) << (8 * (size - 1)));
        }
    }

    const char* Text() const { return FText; }
    std::size_t Size() const { return FSize; }
    char operator[](std::size_t i) const { return FText[i]; }
    // The bytes from offset i (below the size) on, the first in the lowest byte. Near the end, the last eight
    // bytes are read and shifted: a choice of address rather than a branch, as tokens end anywhere.
    std::uint64_t Word(std::size_t i) const {
        if (FSize < 8) return FSmall >> (8 * i);
        std::size_t from = std::min(i, FSize - 8);
        return LoadTextWord(FText + from) >> (8 * (i - from));
    }
    // The value of count digits (at most 19) from offset i on.
    std::uint64_t DigitsValueAt(std::size_t i, std::size_t count) const {
        if (count <= 8) return count == 0 ? 0 : DigitsValue(Word(i), static_cast<int>(count));
        std::uint64_t value = DigitsValue(Word(i), 8);
        if (count <= 16) return value * TenPowers[count - 8] + DigitsValue(Word(i + 8), static_cast<int>(count - 8));
        value = value * 100000000 + DigitsValue(Word(i + 8), 8);
        return value * TenPowers[count - 16] + DigitsValue(Word(i + 16), static_cast<int>(count - 16));
    }
    __m128i Bytes16(std::size_t i) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(FText + i)); }
    std::uint64_t Small() const { return FSmall; }

private:
    std::uint64_t Byte(std::size_t i) const { return static_cast<unsigned char>(FText[i]); }

    const char* FText;
    std::size_t FSize;
    std::uint64_t FSmall = 0;
};

// One bit for each byte of the token: its digits, and those of them that are 0.
struct TDigitMasks {
    std::uint32_t Digits = 0;
    std::uint32_t Zeros = 0;
};

void AddMasks(__m128i bytes, unsigned shift, TDigitMasks& masks) {
    __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - '0'))),
                                   _mm_set1_epi8(static_cast<char>(0x80 + 10)));
    __m128i zero = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('0'));
    masks.Digits |= static_cast<std::uint32_t>(_mm_movemask_epi8(digit)) << shift;
    masks.Zeros |= static_cast<std::uint32_t>(_mm_movemask_epi8(zero)) << shift;
}

// The token's first and last sixteen (or eight) bytes, overlapping; a shorter one as put together.
TDigitMasks ClassifyDigits(const TShortToken& token) {
    TDigitMasks masks;
    std::size_t size = token.Size();
    if (size >= 16) {
        AddMasks(token.Bytes16(0), 0, masks);
        AddMasks(token.Bytes16(size - 16), static_cast<unsigned>(size - 16), masks);
    } else if (size >= 8) {
        __m128i words =
            _mm_set_epi64x(static_cast<long long>(token.Word(size - 8)), static_cast<long long>(token.Word(0)));
        TDigitMasks both;
        AddMasks(words, 0, both);
        auto shift = static_cast<unsigned>(size - 8);
        masks.Digits = (both.Digits & 0xFF) | ((both.Digits >> 8) << shift);
        masks.Zeros = (both.Zeros & 0xFF) | ((both.Zeros >> 8) << shift);
    } else {
        AddMasks(_mm_set_epi64x(0, static_cast<long long>(token.Small())), 0, masks);
    }
    return masks;
}

enum class TShortScan { Read, Refused, TooLong };

// The exponent behind "E" at offset i: up to eight digits are taken at once; the rest as any text.
bool ShortExponent(const TShortToken& token, std::uint32_t digits, std::size_t i, std::int64_t& exponent) {
    std::size_t size = token.Size();
    bool negative = i < size && token[i] == '-';
    std::size_t first = i + (i < size && (token[i] == '-' || token[i] == '+') ? 1 : 0);
    std::size_t count = size - first;
    if (count == 0 || count > 8 || (digits >> first) != (std::uint32_t(1) << count) - 1)
        return ReadExponent(TWords(token.Text(), token.Text() + size), token.Text() + i, exponent) ==
               token.Text() + size;
    auto value = static_cast<std::int64_t>(DigitsValue(token.Word(first), static_cast<int>(count)));
    exponent = negative ? -value : value;
    return true;
}

// Up to 19 significant digits: those before the point and those behind it.
TShortScan FillShort(const TShortToken& token, std::uint32_t significant, std::size_t point, std::int64_t exponent,
                     TDecimalHead& head) {
    head.Truncated = false;
    if (significant == 0) {
        head.Mantissa = 0;
        head.Exponent = 0;
        return TShortScan::Read;
    }
    auto first = static_cast<std::size_t>(__builtin_ctz(significant));
    auto last = static_cast<std::size_t>(32 - __builtin_clz(significant));
    if (last <= point) {
        if (last - first > KeptDigits) return TShortScan::TooLong;
        head.Mantissa = token.DigitsValueAt(first, last - first);
        head.Exponent = exponent + static_cast<std::int64_t>(point - last);
        return TShortScan::Read;
    }
    std::size_t whole = first < point ? point - first : 0;
    std::size_t fractionFirst = first < point ? point + 1 : first;
    std::size_t fraction = last - fractionFirst;
    if (whole + fraction > KeptDigits) return TShortScan::TooLong;
    std::uint64_t mantissa = token.DigitsValueAt(first, whole) * TenPowers[fraction];
    head.Mantissa = mantissa + token.DigitsValueAt(fractionFirst, fraction);
    head.Exponent = exponent - static_cast<std::int64_t>(last - point - 1);
    return TShortScan::Read;
}

TShortScan ScanShort(std::string_view text, TDecimalHead& head) {
    TShortToken token(text.data(), text.size());
    TDigitMasks masks = ClassifyDigits(token);
    // Bits from the token's end on: no digits.
    std::uint64_t others = ~std::uint64_t(masks.Digits);
    head.Negative = token[0] == '-';
    std::size_t start = head.Negative ? 1 : 0;
    auto point = start + static_cast<std::size_t>(__builtin_ctzll(others >> start));
    std::size_t fraction = point, end = point;
    if (point != text.size() && token[point] == '.') {
        fraction = point + 1;
        end = fraction + static_cast<std::size_t>(__builtin_ctzll(others >> fraction));
    }
    if (point == start && end == fraction) return TShortScan::Refused;
    std::int64_t exponent = 0;
    if (end != text.size() && ((token[end] | 0x20) != 'e' || !ShortExponent(token, masks.Digits, end + 1, exponent)))
        return TShortScan::Refused;
    std::uint32_t significant = masks.Digits & ~masks.Zeros & static_cast<std::uint32_t>((std::uint64_t(1) << end) - 1);
    return FillShort(token, significant, point, exponent, head);
}
#endif

// Any token, word by word. Kept out of line, so that the short way saves no registers for it.
[[gnu::noinline]] bool ScanLong(std::string_view text, TDecimalHead& head) {
    const char* end = text.data() + text.size();
    return ReadDecimal(TWords(text.data(), end), text.data(), head) == end;
}

} // namespace

bool ScanDecimal(std::string_view text, TDecimalHead& head) {
#if defined(__SSE2__)
    if (!text.empty() && text.size() <= ShortLength) {
        TShortScan scan = ScanShort(text, head);
        if (scan != TShortScan::TooLong) return scan == TShortScan::Read;
        head = TDecimalHead{};
    }
#endif
    return ScanLong(text, head);
}

const char* ScanPaddedDecimal(const char* text, TDecimalHead& head) { return ReadDecimal(TPaddedWords(), text, head); }
