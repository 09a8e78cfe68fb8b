#pragma once
// Conversions between UTF-8 and UTF-16; ill-formed input becomes U+FFFD, so every conversion succeeds. Ill-formed
// UTF-8 gives one U+FFFD for each maximal subpart (see DecodeUtf8), a lone surrogate one U+FFFD. Every conversion
// of the library that replaces goes through here or through the primitives of UnicodeChars.h.

#include "paneldesc/core/UnicodeChars.h"

#include <cstddef>
#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Utf16ToUtf8 into room for Utf8LengthOfUtf16 bytes at out; returns the end of what it wrote.
char* WriteUtf16AsUtf8(std::u16string_view utf16, char* out);
// Appends what Utf16ToUtf8 gives to out.
void AppendUtf16ToUtf8(std::string& out, std::u16string_view utf16);
// Utf8ToUtf16 into an existing buffer, behind what it holds.
void AppendUtf8ToUtf16(std::u16string& out, std::string_view utf8);
// True when Utf8ToUtf16 would replace nothing.
bool IsWellFormedUtf8(std::string_view utf8);
// The number of UTF-8 bytes that Utf16ToUtf8 would give, without building the text.
std::size_t Utf8LengthOfUtf16(std::u16string_view utf16);
// The number of UTF-16 code units that Utf8ToUtf16 would give.
std::size_t Utf16LengthOfUtf8(std::string_view utf8);
bool IsAscii(std::string_view text);
// Case-insensitive for ASCII letters only, as every name of a description is compared.
bool SameText(std::string_view a, std::string_view b);

// Two rules for the characters of a name, each tested on a Unicode code point (the ASCII ones included). They are
// one rule for ASCII, letters and "_" to begin with, digits too behind them, and differ beyond it on purpose.
//
// The identifier of the text reader tells where a name ends in the text of a description (with its UTF-8 mark):
// letters and letter numbers (categories L and Nl) to begin with, and behind them also decimal digits, combining
// marks, connector punctuation and format characters (Nd, Mn, Mc, Pc, Cf). A name spelt with a combining mark or a
// joiner is thus read as one token, so that what is refused is the whole name, in the words of the message about
// it, and not a piece of it followed by a stray symbol.
//
// A component name, which every name given to a component must obey wherever it comes from (a text, a binary
// description, the program), is narrower: letters (L) and "_" to begin with, and behind them also decimal digits
// (Nd). The two stay apart because joining them would change what is accepted: a wider name rule would take names
// that every build so far refused, and a narrower reader would split texts that it reads as one name today.
bool IsReaderIdentifierStart(char32_t c);
bool IsReaderIdentifierPart(char32_t c);
bool IsComponentNameStart(char32_t c);
bool IsComponentNamePart(char32_t c);
