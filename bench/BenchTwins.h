#pragma once
// Another text of the same content: the twins of a document against which its text and its JSON are measured.

#include <string>
#include <string_view>

// The JSON with every character beyond ASCII in a string as a \uXXXX escape, those beyond the BMP as a pair of
// surrogates; numbers and all else as they were.
std::string AsciiJsonOf(const std::string& json);
// The JSON with every string's characters as raw UTF-8: of an escaped twin, the text that it was made from.
std::string Utf8JsonOf(const std::string& json);

// The description text with the characters of its strings as raw UTF-8 between apostrophes, behind the UTF-8
// byte-order mark, instead of "#" codes: an apostrophe doubled, a tab as it is. Line breaks and the other control
// characters stay codes, as a quoted piece cannot hold them. A character is never cut between two lines of a
// string joined by " +", as each line must be whole UTF-8.
std::string RawUtf8TextOf(std::string_view codedText);
