#pragma once
// The text of each UTF-16 unit in a string value, and the UTF-8 decoding that the string layout uses.

#include <array>
#include <cstdint>
#include <cstring>

// A unit between apostrophes stands for itself; any other is "#" and its code in decimal. The text lies in the low
// six bytes, its length in the seventh, and the eighth is 1 for a unit that stands between apostrophes, so that
// storing the whole word and advancing by the length writes the text.
using TUnitText = std::uint64_t;

inline bool IsQuotable(unsigned unit) { return unit >= 32 && unit <= 127 && unit != '\''; }

const TUnitText* MakeUnitTexts();

// The texts of all 65536 units, made on first use.
inline const TUnitText* UnitTexts() {
    static const TUnitText* const texts = MakeUnitTexts();
    return texts;
}

inline std::size_t TextLength(TUnitText text) { return (text >> 48) & 0xFF; }
inline bool TextIsQuoted(TUnitText text) { return (text >> 56) != 0; }

// What a lead byte allows: the mask and bits that its continuation bytes must show in the word of four bytes, the
// least value of its length (shorter forms are ill-formed), its length, and how its value is assembled.
struct TLeadByte {
    std::uint32_t ContinuationMask = 0;
    std::uint32_t ContinuationBits = 1;
    std::uint32_t Least = 0;
    std::uint8_t Length = 1;
    std::uint8_t Shift = 18;
    std::uint8_t ValueMask = 0;
};

inline constexpr std::array<TLeadByte, 256> LeadBytes = [] {
    std::array<TLeadByte, 256> leads{};
    for (unsigned b = 0; b < 256; ++b) {
        TLeadByte& lead = leads[b];
        if (b < 0x80) lead = {0, 0, 0, 1, 18, 0x7F};
        else if (b >= 0xC2 && b <= 0xDF) lead = {0xC000, 0x8000, 0x80, 2, 12, 0x1F};
        else if (b >= 0xE0 && b <= 0xEF) lead = {0xC0C000, 0x808000, 0x800, 3, 6, 0x0F};
        else if (b >= 0xF0 && b <= 0xF4) lead = {0xC0C0C000, 0x80808000, 0x10000, 4, 0, 0x07};
    }
    return leads;
}();

struct TScalar {
    char32_t Value;
    std::uint32_t Length;
};

// The scalar value that begins at s, of which four bytes must be readable, without a branch on the data; Length is
// 0 for a sequence that is ill-formed, overlong, a surrogate or above U+10FFFF.
inline TScalar DecodeScalar(const unsigned char* s) {
    std::uint32_t x;
    std::memcpy(&x, s, sizeof x);
    const TLeadByte& lead = LeadBytes[x & 0xFF];
    std::uint32_t tail = ((x >> 8) & 0x3F) << 12 | ((x >> 16) & 0x3F) << 6 | ((x >> 24) & 0x3F);
    std::uint32_t value = (((x & lead.ValueMask) << 18) | tail) >> lead.Shift;
    bool wellFormed = ((x & lead.ContinuationMask) == lead.ContinuationBits) & (value >= lead.Least) &
                      (value <= 0x10FFFF) & (value - 0xD800 >= 0x800);
    return {value, wellFormed ? lead.Length : 0u};
}
