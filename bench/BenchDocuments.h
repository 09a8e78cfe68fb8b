#pragma once
// The generated documents that every benchmark runs on, each in all its forms, built once on first use, and two
// twins of rich that hold the same content in another text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TBenchDocument {
    std::string_view Name;
    std::int64_t Properties = 0;
    std::string Binary;
    // The description text that our reader reads: for a generated document, what ConvertBinaryToText writes for
    // Binary.
    std::string Text;
    std::string Json;
};

inline constexpr std::array<std::string_view, 3> GeneratedDocuments = {"flat", "tree", "rich"};
// rich with every character beyond ASCII in its JSON strings as a \u escape, for the JSON readers: the same work
// on escapes as our reader has on the "#" codes of rich's text.
inline constexpr std::string_view EscapedJsonTwin = "rich-u";
// rich with the characters of its description text's strings as raw UTF-8 behind the byte-order mark, as a person
// types them, for our reader; it reads to the same binary description as rich's text.
inline constexpr std::string_view RawTextTwin = "rich-raw";

// The generated document of that name, or one of rich's twins; an unknown name is refused.
const TBenchDocument& BenchDocument(std::string_view name);
