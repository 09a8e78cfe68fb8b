#pragma once
// Decimal digits eight at a time, from a word that holds eight bytes of text, the first in its lowest byte.

#include <bit>
#include <cstdint>
#include <cstring>

inline constexpr std::uint64_t EightZeros = 0x3030303030303030;

// The eight bytes of text at p as a word, the first in its lowest byte.
inline std::uint64_t LoadTextWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// How many of the word's bytes are digits before the first one that is not. A byte below '0' borrows from the
// bytes after it only, so those before it are tested exactly.
inline int LeadingDigits(std::uint64_t word) {
    std::uint64_t less = word - EightZeros;
    std::uint64_t other = (less | (less + 0x7676767676767676)) & 0x8080808080808080;
    return other == 0 ? 8 : __builtin_ctzll(other) / 8;
}

// The value of the word's first count (1 to 8) digits: shifted to the top, the rest become leading zeros; then
// pairs, fours and the eight are combined.
inline std::uint64_t DigitsValue(std::uint64_t word, int count) {
    word = (word - EightZeros) << (8 * (8 - count));
    word = (word * 10) + (word >> 8);
    return (((word & 0x000000FF000000FF) * (100 + (1000000ull << 32))) +
            (((word >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32)))) >>
           32;
}
