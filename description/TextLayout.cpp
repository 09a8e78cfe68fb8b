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

// The length of the run of quotable bytes at s, at most max.
std::size_t QuotableRun(const unsigned char* s, std::size_t max) {
    std::size_t n = 0;
    for (; n + 8 <= max; n += 8) {
        unsigned k = QuotableBytesOf(LoadWord(reinterpret_cast<const char*>(s + n)));
        if (k < 8) return n + k;
    }
    while (n < max && IsQuotable(s[n])) ++n;
    return n;
}

// "#" and the code in decimal; at most six characters.
char* PutCode(char* p, unsigned code) {
    *p++ = '#';
    if (code < 10) {
        *p = static_cast<char>('0' + code);
        return p + 1;
    }
    if (code < 100) {
        std::memcpy(p, DigitPairs + 2 * code, 2);
        return p + 2;
    }
    if (code < 1000) {
        *p = static_cast<char>('0' + code / 100);
        std::memcpy(p + 1, DigitPairs + 2 * (code % 100), 2);
        return p + 3;
    }
    if (code < 10000) {
        std::memcpy(p, DigitPairs + 2 * (code / 100), 2);
        std::memcpy(p + 2, DigitPairs + 2 * (code % 100), 2);
        return p + 4;
    }
    *p = static_cast<char>('0' + code / 10000);
    code %= 10000;
    std::memcpy(p + 1, DigitPairs + 2 * (code / 100), 2);
    std::memcpy(p + 3, DigitPairs + 2 * (code % 100), 2);
    return p + 5;
}

// One scalar value at s, a byte above 127, advancing s: the same decoding as the platform's UTF-8 conversions,
// so an ill-formed sequence gives U+FFFD and consumes one byte.
char32_t DecodeUtf8(const unsigned char*& s, const unsigned char* end) {
    unsigned b0 = *s;
    std::ptrdiff_t length = b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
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

// Whether the UTF-8 bytes give more than limit UTF-16 units.
bool MoreUnitsThan(const unsigned char* s, const unsigned char* end, std::size_t limit) {
    std::size_t units = 0;
    while (s < end) {
        if (*s < 0x80) {
            ++s;
            ++units;
        } else {
            units += DecodeUtf8(s, end) >= 0x10000 ? 2 : 1;
        }
        if (units > limit) return true;
    }
    return false;
}

// Writes the lines of a string piece by piece; each line gets its room once, at its start.
class TStringLines {
public:
    TStringLines(TTextBuffer& out, int level, std::size_t units) : FOut(out), FLevel(level + 1) {
        FP = FOut.Room(MaxLineText + 2 * IndentOf(FLevel) + 2);
        if (units > UnitsPerLine) FP = PutNewLine(FP, FLevel);
    }
    ~TStringLines() { FOut.Commit(FP); }

    // Breaks the line when it is full; called before each piece, while units remain.
    void BeforePiece() {
        if (FOnLine < UnitsPerLine) return;
        FP[0] = ' ';
        FP[1] = '+';
        FP = PutNewLine(FP + 2, FLevel);
        FOut.Commit(FP);
        FP = FOut.Room(MaxLineText + IndentOf(FLevel));
        FOnLine = 0;
    }
    std::size_t RoomOnLine() const { return UnitsPerLine - FOnLine; }
    void Code(unsigned code) {
        FP = PutCode(FP, code);
        ++FOnLine;
    }
    void QuotedBytes(const unsigned char* s, std::size_t count) {
        std::uint64_t bits = 0;
        *FP = '\'';
        FP = PutBytes(FP + 1, reinterpret_cast<const char*>(s), count, bits);
        *FP++ = '\'';
        FOnLine += count;
    }
    template <typename Unit> void QuotedUnits(const Unit* units, std::size_t count) {
        *FP++ = '\'';
        for (std::size_t i = 0; i < count; ++i) FP[i] = static_cast<char>(units[i]);
        FP += count;
        *FP++ = '\'';
        FOnLine += count;
    }

private:
    TTextBuffer& FOut;
    int FLevel;
    char* FP;
    std::size_t FOnLine = 0;
};

template <bool Utf8> void LayoutBytes(TTextBuffer& out, const unsigned char* s, const unsigned char* end, int level) {
    std::size_t units = Utf8 && end - s > std::ptrdiff_t(UnitsPerLine)
                            ? (MoreUnitsThan(s, end, UnitsPerLine) ? UnitsPerLine + 1 : UnitsPerLine)
                            : static_cast<std::size_t>(end - s);
    TStringLines lines(out, level, units);
    char16_t low = 0;
    while (s < end || low != 0) {
        lines.BeforePiece();
        if (low != 0) {
            lines.Code(low);
            low = 0;
            continue;
        }
        unsigned b = *s;
        if (IsQuotable(b)) {
            std::size_t run = QuotableRun(s, std::min<std::size_t>(lines.RoomOnLine(), static_cast<std::size_t>(end - s)));
            lines.QuotedBytes(s, run);
            s += run;
            continue;
        }
        if (!Utf8 || b < 0x80) {
            lines.Code(b);
            ++s;
            continue;
        }
        char32_t c = DecodeUtf8(s, end);
        if (c < 0x10000) {
            lines.Code(c);
            continue;
        }
        lines.Code(0xD800 + ((c - 0x10000) >> 10));
        low = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// Units given by Load(i), i from 0 to count.
template <typename Load> void LayoutUnits(TTextBuffer& out, std::size_t count, int level, Load load) {
    TStringLines lines(out, level, count);
    char narrow[UnitsPerLine];
    std::size_t i = 0;
    while (i < count) {
        lines.BeforePiece();
        unsigned code = load(i);
        if (!IsQuotable(code)) {
            lines.Code(code);
            ++i;
            continue;
        }
        std::size_t limit = std::min(count - i, lines.RoomOnLine());
        std::size_t run = 0;
        do {
            narrow[run++] = static_cast<char>(code);
            if (run == limit) break;
            code = load(i + run);
        } while (IsQuotable(code));
        lines.QuotedUnits(narrow, run);
        i += run;
    }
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
        LayoutUnits(out, bytes.size() / 2, level, [s](std::size_t i) { return unsigned(s[2 * i]) | unsigned(s[2 * i + 1]) << 8; });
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
