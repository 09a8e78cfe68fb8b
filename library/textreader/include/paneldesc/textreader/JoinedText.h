#pragma once
// The characters of a string value while its pieces are joined: UTF-8 in which a UTF-16 surrogate code given by
// itself stands as its own three-byte sequence, so that the two halves of a pair given apart still meet. At the
// end the text becomes UTF-8 (a pair as its character, a lone half as U+FFFD) or the UTF-16 units as given.

#include "paneldesc/core/UnicodeChars.h"

#include <cstddef>
#include <string>
#include <string_view>

class TBinaryWriter;

// Puts one UTF-16 unit at out (one to three bytes) and returns the end of what it wrote.
inline char* PutJoinedUnit(char* out, char16_t unit) { return PutUtf8(out, unit); }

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
