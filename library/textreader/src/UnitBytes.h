#pragma once
// The UTF-8 bytes of every UTF-16 unit, for laying out "#" codes without a branch on their length.

#include <array>
#include <cstdint>

// The bytes in the low three bytes, their count in the high one: codes of every length alternate in a string, and a
// look-up puts each without a branch or a computation.
inline constexpr std::array<std::uint32_t, 65536> UnitBytes = [] {
    std::array<std::uint32_t, 65536> table{};
    for (std::uint32_t unit = 0; unit < 65536; ++unit) {
        std::uint32_t two = (0xC0 | (unit >> 6)) | ((0x80 | (unit & 0x3F)) << 8);
        std::uint32_t three =
            (0xE0 | (unit >> 12)) | ((0x80 | ((unit >> 6) & 0x3F)) << 8) | ((0x80 | (unit & 0x3F)) << 16);
        std::uint32_t length = unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        table[unit] = (length == 1 ? unit : length == 2 ? two : three) | length << 24;
    }
    return table;
}();
