#pragma once
// The system's ANSI code page: the one legacy character set of the program, taken from the user's locale.

#include <string>
#include <string_view>

// The ICU name of the code page in use: the character set of the environment's LC_CTYPE locale, or "UTF-8" where
// that is UTF-8, plain ASCII, or cannot be determined.
std::string AnsiCodePageName();
bool AnsiCodePageIsUtf8();
// The code page that the LC_CTYPE locale of that name stands for by the same rule ("" is the environment's).
std::string AnsiCodePageOfLocale(const char* localeName);

// Decodes bytes of the code page; bytes it cannot map become U+FFFD (or the code page's own substitute).
std::u16string AnsiToUtf16(std::string_view bytes);
// Encodes into the code page; characters it cannot hold become "?".
std::string Utf16ToAnsi(std::u16string_view text);
// Utf16ToAnsi of the longest run of whole characters from the start of text whose encoding takes at most limit
// bytes, so that a text cut to a length still decodes to a beginning of itself.
std::string Utf16ToAnsiWithin(std::u16string_view text, std::size_t limit);

// Pins the code page, such as "windows-1252" or "Shift_JIS"; an empty name returns to the environment's choice.
// Throws std::invalid_argument for a name that ICU does not know.
void SetAnsiCodePageForTesting(std::string_view name);
