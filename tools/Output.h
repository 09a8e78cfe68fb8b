#pragma once
// Where panel-desc's output goes: standard output, or a file that is written whole or not at all.

#include <stdexcept>
#include <string>
#include <string_view>

// Output that could not be written; the message names the place and gives the system's reason.
class EOutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EOutputError when standard output is closed, so that no result is taken for written.
void RequireStandardOutput();
void WriteStandardOutput(std::string_view data);
// A regular file (or a new one) gets the data through a temporary file beside it, which takes its place only
// when all is on the disk; anything else, such as a device or a pipe, is written directly.
void WriteOutputFile(const std::string& path, std::string_view data);
