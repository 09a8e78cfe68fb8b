#include "TextLayout.h"

#include <algorithm>

const char DigitPairs[201] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                             "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                             "8081828384858687888990919293949596979899";

namespace {
constexpr std::size_t UnitsPerLine = 64;
constexpr char32_t Replacement = 0xFFFD;
// The most that one line of a string takes besides its indentation: 64 codes of six characters, " +" and CR LF.
constexpr std::size_t MaxLineText = UnitsPerLine * 6 + 4;

// Units that stand between apostrophes; the apostrophe itself is always written as a code.
bool IsQuotable(unsigned code) { return code >= 32 && code <= 127 && code != '\''; }

// The number of leading bytes of word (little-endian) that stand between apostrophes, 8 when all do. A byte that
// does not is below 32, the apostrophe, or above 127; the lowest flagged byte of each test is exact.
unsigned QuotableBytesOf(std::uint64_t word) {
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t High = 0x8080808080808080ull;
    std::uint64_t below32 = (word - 32 * Ones) & ~word & High;
    std::uint64_t apostrophe = word ^ ('\'' * Ones);
    apostrophe = (apostrophe - Ones) & ~apostrophe & High;
    std::uint64_t stop = (word & High) | below32 | apostrophe;
    return stop == 0 ? 8 : static_cast<unsigned>(__builtin_ctzll(stop)) / 8;
}

// "#" and the code (below 100000) in decimal, without a branch on its length: the five digits are laid out in one
// word and shifted past the leading zeros. Stores eight bytes, of which at most six count.
inline char* PutCode(char* p, unsigned code) {
    unsigned hundreds = code / 100;
    unsigned low = code - 100 * hundreds;
    unsigned top = hundreds / 100;
    unsigned middle = hundreds - 100 * top;
    std::uint16_t middlePair, lowPair;
    std::memcpy(&middlePair, DigitPairs + 2 * middle, 2);
    std::memcpy(&lowPair, DigitPairs + 2 * low, 2);
    std::uint64_t digits = ('0' + top) | std::uint64_t(middlePair) << 8 | std::uint64_t(lowPair) << 24;
    unsigned length = 1 + (code >= 10) + (code >= 100) + (code >= 1000) + (code >= 10000);
    StoreWord(p, '#' | (digits >> (8 * (5 - length))) << 8);
    return p + 1 + length;
}

// One scalar value at s, a byte above 127, advancing s: the same decoding as the platform's UTF-8 conversions,
// so an ill-formed sequence gives U+FFFD and consumes one byte.
[[gnu::noinline]] char32_t DecodeUtf8(const unsigned char*& s, const unsigned char* end) {
    unsigned b0 = *s;
    std::ptrdiff_t length = b0 >= 0xC2 && b0 <= 0xDF   ? 2
                            : b0 >= 0xE0 && b0 <= 0xEF ? 3
                            : b0 >= 0xF0 && b0 <= 0xF4 ? 4
                                                       : 0;
    if (length == 0 || end - s < length) {
        ++s;
        return Replacement;
    }
    char32_t value = b0 & (0xFF >> (length + 1));
    for (std::ptrdiff_t k = 1; k < length; ++k) {
        unsigned b = s[k];
        if ((b & 0xC0) != 0x80) {
            ++s;
            return Replacement;
        }
        value = (value << 6) | (b & 0x3F);
    }
    bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++s;
        return Replacement;
    }
    s += length;
    return value;
}

// DecodeUtf8 with the two- and three-byte forms taken on the spot.
inline char32_t DecodeUtf8Fast(const unsigned char*& s, const unsigned char* end) {
    unsigned b0 = s[0];
    std::ptrdiff_t left = end - s;
    if (left >= 3 && ((b0 & 0xF0) == 0xE0) & ((s[1] & 0xC0) == 0x80) & ((s[2] & 0xC0) == 0x80)) {
        char32_t value = ((b0 & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
        if (value >= 0x800 && (value < 0xD800 || value > 0xDFFF)) {
            s += 3;
            return value;
        }
        ++s;
        return Replacement;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF && left >= 2 && (s[1] & 0xC0) == 0x80) {
        char32_t value = ((b0 & 0x1F) << 6) | (s[1] & 0x3F);
        s += 2;
        return value;
    }
    return DecodeUtf8(s, end);
}

// Whether the UTF-8 bytes give more than limit UTF-16 units. Every byte that is no continuation byte (10xxxxxx)
// gives at least one unit of its own, so counting those settles most strings.
bool MoreUnitsThan(const unsigned char* s, const unsigned char* end, std::size_t limit) {
    constexpr std::uint64_t High = 0x8080808080808080ull;
    std::size_t leads = 0;
    const unsigned char* q = s;
    for (; end - q >= 8; q += 8) {
        std::uint64_t word = LoadWord(reinterpret_cast<const char*>(q));
        // One bit per continuation byte, at the bottom of each byte, summed by a multiplication.
        std::uint64_t continuations = (word & ~(word << 1) & High) >> 7;
        leads += 8 - static_cast<std::size_t>((continuations * 0x0101010101010101ull) >> 56);
    }
    for (; q < end; ++q) leads += (*q & 0xC0) != 0x80;
    if (leads > limit) return true;
    std::size_t units = 0;
    while (s < end) {
        if (*s < 0x80) {
            ++s;
            ++units;
        } else {
            units += DecodeUtf8Fast(s, end) >= 0x10000 ? 2 : 1;
        }
        if (units > limit) return true;
    }
    return false;
}

// " +" and a new line; then room for the next line, which is returned.
inline char* BreakLine(TTextBuffer& out, char* p, int level) {
    p[0] = ' ';
    p[1] = '+';
    out.Commit(PutNewLine(p + 2, level));
    return out.Room(MaxLineText + IndentOf(level));
}

// Room for the first line, behind the new line that a string of more than one line begins with.
inline char* BeginLines(TTextBuffer& out, std::size_t units, int level) {
    char* p = out.Room(MaxLineText + 2 * IndentOf(level) + 2);
    return units > UnitsPerLine ? PutNewLine(p, level) : p;
}

// The string as bytes, each byte a unit (Utf8 false) or UTF-8. Each line gets its room once, at its start.
template <bool Utf8> void LayoutBytes(TTextBuffer& out, const unsigned char* s, const unsigned char* end, int level) {
    const int inner = level + 1;
    std::size_t units = static_cast<std::size_t>(end - s);
    if (Utf8 && units > UnitsPerLine) units = MoreUnitsThan(s, end, UnitsPerLine) ? UnitsPerLine + 1 : UnitsPerLine;
    char* p = BeginLines(out, units, inner);
    std::size_t onLine = 0;
    while (s < end) {
        if (onLine == UnitsPerLine) {
            p = BreakLine(out, p, inner);
            onLine = 0;
        }
        unsigned b = *s;
        if (IsQuotable(b)) {
            // Words are copied eight bytes at a time and the run ends at the first byte that does not belong
            // to it, or where the line is full; only the last bytes of the string are looked at one by one.
            const std::size_t available = static_cast<std::size_t>(end - s);
            const std::size_t limit = std::min<std::size_t>(UnitsPerLine - onLine, available);
            *p++ = '\'';
            std::size_t n = 0;
            for (;;) {
                if (available - n < 8) {
                    while (n < limit && IsQuotable(s[n])) p[n] = static_cast<char>(s[n]), ++n;
                    break;
                }
                std::uint64_t word = LoadWord(reinterpret_cast<const char*>(s + n));
                StoreWord(p + n, word);
                unsigned k = QuotableBytesOf(word);
                if (n + k >= limit) {
                    n = limit;
                    break;
                }
                n += k;
                if (k < 8) break;
            }
            p += n;
            *p++ = '\'';
            s += n;
            onLine += n;
            continue;
        }
        ++onLine;
        if (!Utf8 || b < 0x80) {
            p = PutCode(p, b);
            ++s;
            continue;
        }
        char32_t c = DecodeUtf8Fast(s, end);
        if (c < 0x10000) {
            p = PutCode(p, c);
            continue;
        }
        // A surrogate pair: two units, and the line may be full between them.
        p = PutCode(p, 0xD800 + ((c - 0x10000) >> 10));
        if (onLine == UnitsPerLine) {
            p = BreakLine(out, p, inner);
            onLine = 0;
        }
        p = PutCode(p, 0xDC00 + ((c - 0x10000) & 0x3FF));
        ++onLine;
    }
    out.Commit(p);
}

// Units given by Load(i), i from 0 to count.
template <typename Load> void LayoutUnits(TTextBuffer& out, std::size_t count, int level, Load load) {
    const int inner = level + 1;
    char* p = BeginLines(out, count, inner);
    std::size_t onLine = 0;
    std::size_t i = 0;
    while (i < count) {
        if (onLine == UnitsPerLine) {
            p = BreakLine(out, p, inner);
            onLine = 0;
        }
        unsigned code = load(i);
        if (!IsQuotable(code)) {
            p = PutCode(p, code);
            ++i;
            ++onLine;
            continue;
        }
        std::size_t limit = std::min(count - i, UnitsPerLine - onLine);
        *p++ = '\'';
        std::size_t run = 0;
        do {
            p[run++] = static_cast<char>(code);
            if (run == limit) break;
            code = load(i + run);
        } while (IsQuotable(code));
        p += run;
        *p++ = '\'';
        i += run;
        onLine += run;
    }
    out.Commit(p);
}
} // namespace

void AppendStringValue(TTextBuffer& out, std::string_view bytes, TStringCoding coding, int level) {
    if (bytes.empty()) {
        out.Append("''");
        return;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    switch (coding) {
    case TStringCoding::Ascii: LayoutBytes<false>(out, s, s + bytes.size(), level); return;
    case TStringCoding::Utf8: LayoutBytes<true>(out, s, s + bytes.size(), level); return;
    case TStringCoding::Utf16Le:
        LayoutUnits(out, bytes.size() / 2, level,
                    [s](std::size_t i) { return unsigned(s[2 * i]) | unsigned(s[2 * i + 1]) << 8; });
        return;
    }
}

void AppendStringValue(TTextBuffer& out, std::u16string_view units, int level) {
    if (units.empty()) {
        out.Append("''");
        return;
    }
    LayoutUnits(out, units.size(), level, [units](std::size_t i) { return unsigned(units[i]); });
}
