#pragma once
// A reading window classified 64 bytes at a time, once per fill: a bit per byte for each class that the
// token scans and the refill look for, so that they find the next byte of a class by a bit count instead of
// scanning the bytes again.

#include "paneldesc/core/VectorLevel.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Bit i of word w stands for byte 64 * w + i of the window.
struct TWindowMasks {
    // The window's bytes and its closing 0 in 64 blocks, and words behind them so that 64 bits can be read from
    // any byte of it.
    static constexpr std::size_t Blocks = 64;
    static constexpr std::size_t Words = Blocks + 2;
    // Bytes that are no blank (1 to 32); no ASCII letter, digit or "_"; line feeds; zero bytes.
    std::uint64_t NotBlank[Words] = {};
    std::uint64_t NotIdentifier[Words] = {};
    std::uint64_t LineFeed[Words] = {};
    std::uint64_t Zero[Words] = {};
};

// The kernels of a level; every level gives the same results.
struct TWindowKernels {
    // Classifies the 64-byte blocks first to end - 1 of the window.
    void (*Classify)(const char* window, std::size_t first, std::size_t end, TWindowMasks& masks);
    // The bits of a mask below byte end.
    std::int64_t (*CountBelow)(const std::uint64_t* mask, std::size_t end);
};

TWindowKernels WindowKernelsFor(TVectorLevel level);

// The bits of the mask from byte pos on: at least 57 of them, the lowest for pos; the rest are 0.
inline std::uint64_t MaskBitsFrom(const std::uint64_t* mask, std::size_t pos) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word;
        std::memcpy(&word, reinterpret_cast<const char*>(mask) + (pos >> 3), 8);
        return word >> (pos & 7);
    } else {
        return mask[pos >> 6] >> (pos & 63);
    }
}

// How many of the bits from pos on MaskBitsFrom gives.
inline std::size_t MaskBitsReach(std::size_t pos) {
    if constexpr (std::endian::native == std::endian::little) {
        return 64 - (pos & 7);
    } else {
        return 64 - (pos & 63);
    }
}

// The first byte from pos on whose bit is set; one is set at the latest at the end of the usable part.
inline std::size_t NextMaskBit(const std::uint64_t* mask, std::size_t pos) {
    for (;;) {
        const std::uint64_t bits = MaskBitsFrom(mask, pos);
        if (bits != 0) return pos + static_cast<std::size_t>(std::countr_zero(bits));
        pos += MaskBitsReach(pos);
    }
}

// The bits of the mask below byte end, one word at a time.
inline std::int64_t MaskBitsBelow(const std::uint64_t* mask, std::size_t end) {
    std::int64_t count = 0;
    for (std::size_t w = 0; w < end >> 6; ++w) count += std::popcount(mask[w]);
    if ((end & 63) != 0) count += std::popcount(mask[end >> 6] & ((std::uint64_t{1} << (end & 63)) - 1));
    return count;
}
