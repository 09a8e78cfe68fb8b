#pragma once
// A string token decoded 64 bytes at a time: each block is classified into masks of its bytes, the quoted bytes
// follow from the apostrophes' parity, every "#" code puts its UTF-8 bytes in place of its own text, and the bytes
// kept are packed together, so that no branch depends on whether a quoted piece or a code comes next.

#include "paneldesc/core/VectorLevel.h"

#include <cstddef>

// What the blocks of one string token gave.
struct TStringBlocks {
    // Behind the token; nullptr for a token that the scan piece by piece has to take (a code of eight digits or
    // more), with nothing written but room behind out.
    const char* End = nullptr;
    // Behind the token's joined text: every quoted byte as it stands and every code as its UTF-8 (a surrogate code
    // as its own three bytes, a pair that meets as its character).
    char* Out = nullptr;
    std::size_t Units = 0;
    // Surrogate codes left without their other half.
    int LoneSurrogates = 0;
    // A code of 128 or more, a quoted byte from 128 on: with both, the quoted bytes stand for the characters of
    // their numbers, which the scan piece by piece lays out.
    bool WideCode = false;
    bool HighQuoted = false;
    // A quoted piece that reaches a line end or the end of the window.
    bool Unclosed = false;
};

// Room to leave behind out, beyond a byte per byte of the token: a whole block is stored at a time.
constexpr std::size_t StringBlockRoom = 64;
// Bytes behind the token's line (its last byte is a line feed or the window's closing 0) that a decoder may read.
constexpr std::size_t StringBlockReadAhead = 80;

// Decodes the string token at p (an apostrophe or "#").
using TStringBlockDecoder = TStringBlocks (*)(const char* p, char* out);

// The decoder of the level; every level gives the same result.
TStringBlockDecoder StringBlockDecoderFor(TVectorLevel level);
