#pragma once
// The line layout of the description text: CR LF line ends, two spaces of indentation per level, decimal integers
// and the layout of string values.

#include "paneldesc/textwriter/StringKernels.h"
#include "paneldesc/textwriter/TextBuffer.h"

#include <cstdint>
#include <string_view>

// The digits 00 to 99, two characters each.
extern const char DigitPairs[201];

inline std::size_t IndentOf(int level) { return 2 * static_cast<std::size_t>(level); }

// Stores the indentation of level; Room must cover IndentOf(level).
inline char* PutIndent(char* p, int level) { return PutSpaces(p, IndentOf(level)); }

// Ends the line and indents the next one; Room must cover IndentOf(level) + 2.
inline char* PutNewLine(char* p, int level) {
    p[0] = '\r';
    p[1] = '\n';
    return PutIndent(p + 2, level);
}

inline void AppendIndent(TTextBuffer& out, int level) { out.Commit(PutIndent(out.Room(IndentOf(level)), level)); }

inline void AppendNewLine(TTextBuffer& out, int level) { out.Commit(PutNewLine(out.Room(IndentOf(level) + 2), level)); }

inline int DecimalLength(std::uint64_t value) {
    int length = 1;
    for (; value >= 10000; value /= 10000) length += 4;
    return length + (value >= 10) + (value >= 100) + (value >= 1000);
}

// Stores the decimal digits of value, at most 20.
inline char* PutUnsigned(char* p, std::uint64_t value) {
    char* end = p + DecimalLength(value);
    char* q = end;
    while (value >= 100) {
        q -= 2;
        std::memcpy(q, DigitPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10)
        std::memcpy(q - 2, DigitPairs + 2 * value, 2);
    else
        q[-1] = static_cast<char>('0' + value);
    return end;
}

// A "-" before negative values, at most 20 characters in all.
inline char* PutInteger(char* p, std::int64_t value) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        *p++ = '-';
        magnitude = 0 - magnitude;
    }
    return PutUnsigned(p, magnitude);
}

constexpr std::size_t MaxIntegerText = 20;

inline void AppendInteger(TTextBuffer& out, std::int64_t value) {
    out.Commit(PutInteger(out.Room(MaxIntegerText), value));
}

// The string layout of a value written at `level`: pieces between apostrophes and "#" codes, 64 code units to a
// line, lines joined by " +" one level deeper; "''" for the empty string. The units are the bytes themselves
// (which must all be ASCII), UTF-8 decoded to UTF-16 as Utf8ToUtf16 decodes it (one U+FFFD for each maximal
// subpart of ill-formed bytes), or UTF-16LE. ASCII and UTF-8 bytes must be followed by StringReadSlack readable
// bytes, whatever their values, which may be looked at. The kernels are those of the conversion's vector level.
enum class TStringCoding : std::uint8_t { Ascii, Utf8, Utf16Le };
constexpr std::size_t StringReadSlack = 64;
void AppendStringValue(TTextBuffer& out, std::string_view bytes, TStringCoding coding, int level,
                       const TStringKernels& kernels);
// The layout of the commonest strings at once: 1 to 64 bytes that all stand between apostrophes (and so are ASCII)
// give one quoted piece. Returns false, writing nothing, for any other string. The same read slack applies.
bool AppendQuotedString(TTextBuffer& out, std::string_view bytes);
void AppendStringValue(TTextBuffer& out, std::u16string_view units, int level, const TStringKernels& kernels);
