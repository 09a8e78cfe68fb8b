#pragma once
// The operating system's own description of an error number, and the absolute form of a file name.

#include <string>
#include <string_view>

// The description of errno value code, with trailing control characters, blanks and full stops removed.
std::string SystemErrorText(int code);
// The current directory joined with a relative name; an absolute name stays as it is.
std::string ExpandFileName(std::string_view fileName);
