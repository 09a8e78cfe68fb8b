#pragma once
// The peak of the resident memory of this process, for the tests that hold a command to its memory limit, and
// the large description that such a test restores.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A number of kibibytes from /proc/self/status, such as VmHWM, the peak of the resident memory.
inline long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Makes the peak the resident memory of now, so that VmHWM tells the peak of what follows.
inline bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

// Memory tools keep bookkeeping and freed blocks of their own, which a peak of the process counts.
inline bool UnderMemoryTool() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    const char* preload = std::getenv("LD_PRELOAD");
    return preload != nullptr && std::string(preload).find("vgpreload") != std::string::npos;
#endif
}

// A description of Panel1 of about the given size, in the short lines of a Save: its place, size and caption set
// over and over again, the last ones last. Returns the file's size.
inline std::int64_t WriteLargeDescription(const std::string& path, std::int64_t size) {
    std::ofstream out(path, std::ios::binary);
    out << "object Panel1: TPanel\r\n  Left = 144\r\n  Top = 16\r\n";
    std::string block;
    for (int i = 0; i < 10000; ++i) {
        const std::string n = std::to_string(i % 500);
        block += "  Left = " + n + "\r\n  Top = " + n + "\r\n  Width = " + n + "\r\n  Height = " + n +
                 "\r\n  Caption = 'Panel" + n + "'\r\n";
    }
    for (std::int64_t written = 0; written < size; written += static_cast<std::int64_t>(block.size())) out << block;
    out << "  Left = 144\r\n  Caption = 'Panel1'\r\nend\r\n";
    out.close();
    return static_cast<std::int64_t>(std::filesystem::file_size(path));
}
