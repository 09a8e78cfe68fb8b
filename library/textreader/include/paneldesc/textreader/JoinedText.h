#pragma once
// The characters of a string value while its pieces are joined: UTF-8 in which a UTF-16 surrogate code given by
// itself stands as its own three-byte sequence, so that the two halves of a pair given apart still meet. At the
// end the text becomes UTF-8 (a pair as its character, a lone half as U+FFFD) or the UTF-16 units as given.

#include <cstddef>
#include <string>
#include <string_view>

class TBinaryWriter;

// Puts one UTF-16 unit at out (one to three bytes) and returns the end of what it wrote.
inline char* PutJoinedUnit(char* out, char16_t unit) {
    if (unit < 0x80) {
        *out++ = static_cast<char>(unit);
    } else if (unit < 0x800) {
        *out++ = static_cast<char>(0xC0 | (unit >> 6));
        *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (unit >> 12));
        *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    }
    return out;
}

inline bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Puts the four UTF-8 bytes of the character of a surrogate pair at out and returns the end of what it wrote.
inline char* PutPair(char* out, char16_t high, char16_t low) {
    char32_t c = 0x10000 + ((char32_t(high) - 0xD800) << 10) + (low - 0xDC00);
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

// The UTF-8 length of a joined text that holds surrogate codes: each pair takes four bytes instead of six.
std::size_t JoinedUtf8Length(std::string_view text);
// Writes the UTF-8 of a joined text (JoinedUtf8Length bytes) at out; returns the end of what it wrote.
char* WriteJoinedAsUtf8(std::string_view text, char* out);
// Writes the UTF-16 units of a joined text, lone surrogates as they were given, two bytes each with the low byte
// first, and no byte at or behind limit; returns the end of what it wrote.
char* WriteJoinedAsUtf16Le(std::string_view text, char* out, const char* limit);
// Appends the UTF-16 units of a joined text, lone surrogates as they were given.
void AppendJoinedToUtf16(std::u16string& out, std::string_view text);
// Writes the string value of a joined text, given with its count of UTF-16 units and whether a surrogate code
// stands among them, in the kind that TBinaryWriter::WriteString would choose for its content.
void WriteJoinedString(TBinaryWriter& writer, std::string_view text, std::size_t units, bool surrogates);
