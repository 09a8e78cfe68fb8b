/*
 * Turns an errno value into bare message text and makes a relative file name absolute against the
 * working directory, each call working without shared state.
 */
#include "paneldesc/core/SystemError.h"

#include <cstring>
#include <unistd.h>
#include <vector>

std::string SystemErrorText(int code) {
    char buffer[256];
    // The GNU strerror_r returns the text, which need not be in the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    std::string result(text ? text : "");
    while (!result.empty()) {
        // Unsigned, so UTF-8 bytes from 0x80 up do not count as control characters and get cut.
        unsigned char last = static_cast<unsigned char>(result.back());
        if (last > ' ' && last != '.') break;
        result.pop_back();
    }
    return result;
}

std::string ExpandFileName(std::string_view fileName) {
    if (!fileName.empty() && fileName.front() == '/') return std::string(fileName);
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        // ERANGE only means the buffer was too small; other failures return the name unchanged.
        if (errno != ERANGE) return std::string(fileName);
        buffer.resize(buffer.size() * 2);
    }
    std::string directory(buffer.data());
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory + std::string(fileName);
}
