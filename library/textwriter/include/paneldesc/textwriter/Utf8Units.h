#pragma once
// The UTF-8 decoder of the string layout in blocks, character by character, for the blocks that its vectors do not
// take.

#include <cstddef>

inline constexpr std::size_t DecodeBlockBytes = 32;
// The units that one block may store.
inline constexpr std::size_t DecodeBlockRoom = DecodeBlockBytes + 32;

struct TDecodedBlock {
    const unsigned char* Bytes;
    char16_t* Units;
};

// Decodes the UTF-8 bytes from s (before end, with StringReadSlack readable bytes behind end) as Utf8ToUtf16
// decodes them, whole characters up to at least min(DecodeBlockBytes, end - s) bytes, into the units at u, which
// has room for DecodeBlockRoom units. Returns where the bytes and the units end.
TDecodedBlock DecodeUtf8Characters(const unsigned char* s, const unsigned char* end, char16_t* u);
