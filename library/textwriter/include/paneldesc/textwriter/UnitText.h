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

// What each byte tells as the first of a character. The value of a character of one to three bytes is Base plus
// ((word & TailMask) * TailFactor) >> TailShift in 32 bits, where word holds the character's bytes from the lowest
// one up: the factor moves the six bits of each continuation byte to their place, with nothing in between to
// carry. The character is well-formed when word & ContinuationMask is ContinuationBits, which also bounds the second
// byte where the lead byte needs it (E0 and ED: no overlong form, no surrogate; F4: nothing above U+10FFFF), and, for
// four bytes, when its value is outside the first plane (F0: no overlong form). A byte that never begins a
// well-formed character has bits that no word shows. Covered has a bit for each byte of the character. A row takes
// 32 bytes, so that it is found by a shift.
struct alignas(32) TLeadByte {
    std::uint32_t Base = 0;
    std::uint32_t TailMask = 0;
    std::uint32_t TailFactor = 0;
    std::uint32_t ContinuationMask = 0;
    std::uint32_t ContinuationBits = 1;
    std::uint8_t Length = 1;
    std::uint8_t Covered = 1;
};

constexpr int TailShift = 18;

inline constexpr std::array<TLeadByte, 256> LeadBytes = [] {
    std::array<TLeadByte, 256> leads{};
    for (unsigned b = 0; b < 0x80; ++b) leads[b] = {b, 0, 0, 0, 0, 1, 0x1};
    for (unsigned b = 0xC2; b < 0xE0; ++b) leads[b] = {(b & 0x1F) << 6, 0x3F00, 1u << 10, 0xC000, 0x8000, 2, 0x3};
    for (unsigned b = 0xE0; b < 0xF0; ++b)
        leads[b] = {(b & 0x0F) << 12, 0x3F3F00, (1u << 16) | (1u << 2), 0xC0C000, 0x808000, 3, 0x7};
    // The second byte from A0 after E0, below A0 after ED.
    leads[0xE0].ContinuationMask = leads[0xED].ContinuationMask = 0xC0E000;
    leads[0xE0].ContinuationBits = 0x80A000;
    // Four bytes are assembled on their own.
    for (unsigned b = 0xF0; b < 0xF5; ++b) leads[b] = {(b & 0x07) << 18, 0, 0, 0xC0C0C000, 0x80808000, 4, 0xF};
    // The second byte below 90 after F4.
    leads[0xF4].ContinuationMask = 0xC0C0F000;
    return leads;
}();

struct TScalar {
    char32_t Value;
    std::uint32_t Length;
};

// The value of the character of one to three bytes in word, whose first byte is lead's.
inline std::uint32_t ShortValue(const TLeadByte& lead, std::uint32_t word) {
    return lead.Base + (((word & lead.TailMask) * lead.TailFactor) >> TailShift);
}

// The value of the character of four bytes in word.
inline std::uint32_t LongValue(std::uint32_t word) {
    return (word & 0x07) << 18 | ((word >> 8) & 0x3F) << 12 | ((word >> 16) & 0x3F) << 6 | ((word >> 24) & 0x3F);
}

// Whether word holds a well-formed character whose first byte is lead's, with its value when it takes four bytes;
// for fewer its continuation bytes tell.
inline bool IsContinued(const TLeadByte& lead, std::uint32_t word) {
    return (word & lead.ContinuationMask) == lead.ContinuationBits;
}

inline bool IsWellFormed(const TLeadByte& lead, std::uint32_t word, std::uint32_t value) {
    return IsContinued(lead, word) & (lead.Length != 4 || value >= 0x10000);
}

// The scalar value that begins at s, of which four bytes must be readable; Length is 0 for a sequence that is
// ill-formed, overlong, a surrogate or above U+10FFFF.
inline TScalar DecodeScalar(const unsigned char* s) {
    std::uint32_t word;
    std::memcpy(&word, s, sizeof word);
    const TLeadByte& lead = LeadBytes[word & 0xFF];
    const std::uint32_t value = lead.Length == 4 ? LongValue(word) : ShortValue(lead, word);
    return {value, IsWellFormed(lead, word, value) ? lead.Length : 0u};
}
