#pragma once
// The generated documents that every benchmark runs on, each in all its forms, built once on first use.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TBenchDocument {
    std::string_view Name;
    std::int64_t Properties = 0;
    std::string Binary;
    // The description text that ConvertBinaryToText writes for Binary.
    std::string Text;
    std::string Json;
};

inline constexpr std::array<std::string_view, 3> BenchDocumentNames = {"flat", "tree", "rich"};

const TBenchDocument& BenchDocument(std::size_t index);
