#pragma once
// Text from a file, made safe to print as part of one line on a terminal.

#include <string>
#include <string_view>

// The text with every control character (C0, DEL, C1), NUL and ill-formed UTF-8 byte written as an escape:
// \n, \r, \t, or \xHH for each of its bytes; a backslash is doubled so that no escape can be faked. Well-formed
// characters outside ASCII are kept.
std::string EscapedText(std::string_view text);
