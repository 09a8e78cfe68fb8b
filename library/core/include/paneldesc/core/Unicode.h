#pragma once
// Conversions between UTF-8 and UTF-16; ill-formed input becomes U+FFFD, so every conversion succeeds.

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
