#pragma once
// The inline primitives of Unicode that the conversions of the library share: surrogate pairs, the UTF-8 bytes of
// a character, and the one UTF-8 decoder in its checked form and its fast form of four bytes at once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr char32_t ReplacementCharacter = 0xFFFD;

inline bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
inline bool IsSurrogate(char32_t unit) { return (unit & 0xFFFFF800) == 0xD800; }

// The character of a surrogate pair.
inline char32_t JoinSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The halves of a character from U+10000 on.
inline char16_t HighSurrogateOf(char32_t c) { return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)); }
inline char16_t LowSurrogateOf(char32_t c) { return static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)); }

// Stores the one to four UTF-8 bytes of c (a surrogate code takes three, as any other value below U+10000) and
// returns their end.
inline char* PutUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

inline bool IsContinuationByte(unsigned b) { return (b & 0xC0) == 0x80; }

// What each byte tells as the first of a character, for both forms of the decoder.
//
// The checked form takes the sequence byte by byte: Length is its length, the second byte lies from SecondLow to
// SecondHigh (which rules out overlong forms, surrogates and values above U+10FFFF) and any further byte is a
// continuation byte. A byte that begins no character has Length 1 and is ill-formed from 80 hex up.
//
// The fast form looks at four bytes at once in a word that holds them from the lowest one up. The value of a
// character of one to three bytes is Base plus ((word & TailMask) * TailFactor) >> Utf8TailShift in 32 bits: the
// factor moves the six bits of each continuation byte to their place, with nothing in between to carry. The
// character is well-formed when word & ContinuationMask is ContinuationBits, which bounds the second byte as
// SecondLow and SecondHigh do where the lead byte needs it (E0 and ED; F4), and, for four bytes, when its value is
// outside the first plane (F0). A byte that never begins a well-formed character has bits that no word shows.
// Covered has a bit for each byte of the character. A row takes 32 bytes, so that it is found by a shift.
struct alignas(32) TUtf8Lead {
    std::uint32_t Base = 0;
    std::uint32_t TailMask = 0;
    std::uint32_t TailFactor = 0;
    std::uint32_t ContinuationMask = 0;
    std::uint32_t ContinuationBits = 1;
    std::uint8_t Length = 1;
    std::uint8_t Covered = 1;
    std::uint8_t SecondLow = 0x80;
    std::uint8_t SecondHigh = 0xBF;
};

constexpr int Utf8TailShift = 18;

inline constexpr std::array<TUtf8Lead, 256> Utf8Leads = [] {
    std::array<TUtf8Lead, 256> leads{};
    for (unsigned b = 0; b < 0x80; ++b) leads[b] = {b, 0, 0, 0, 0, 1, 0x1};
    for (unsigned b = 0xC2; b < 0xE0; ++b) leads[b] = {(b & 0x1F) << 6, 0x3F00, 1u << 10, 0xC000, 0x8000, 2, 0x3};
    for (unsigned b = 0xE0; b < 0xF0; ++b)
        leads[b] = {(b & 0x0F) << 12, 0x3F3F00, (1u << 16) | (1u << 2), 0xC0C000, 0x808000, 3, 0x7};
    // The second byte from A0 after E0, below A0 after ED.
    leads[0xE0].ContinuationMask = leads[0xED].ContinuationMask = 0xC0E000;
    leads[0xE0].ContinuationBits = 0x80A000;
    leads[0xE0].SecondLow = 0xA0;
    leads[0xED].SecondHigh = 0x9F;
    // Four bytes are assembled on their own.
    for (unsigned b = 0xF0; b < 0xF5; ++b) leads[b] = {(b & 0x07) << 18, 0, 0, 0xC0C0C000, 0x80808000, 4, 0xF};
    leads[0xF0].SecondLow = 0x90;
    // The second byte below 90 after F4.
    leads[0xF4].ContinuationMask = 0xC0C0F000;
    leads[0xF4].SecondHigh = 0x8F;
    return leads;
}();

// One step of the checked decoder: a character, or U+FFFD for the maximal subpart of an ill-formed sequence (the
// longest start of a well-formed sequence there, or else one byte), as the Unicode Standard recommends.
struct TUtf8Step {
    char32_t Value;
    std::uint32_t Length;
    bool WellFormed;
};

// Decodes the sequence at s, before end (s < end); reads no byte at or behind end.
inline TUtf8Step DecodeUtf8(const unsigned char* s, const unsigned char* end) {
    const unsigned b0 = s[0];
    if (b0 < 0x80) return {b0, 1, true};
    const TUtf8Lead& lead = Utf8Leads[b0];
    const std::size_t available = static_cast<std::size_t>(end - s);
    if (lead.Length == 1 || available < 2 || s[1] < lead.SecondLow || s[1] > lead.SecondHigh)
        return {ReplacementCharacter, 1, false};
    char32_t value = (b0 & (0x7Fu >> lead.Length)) << 6 | (s[1] & 0x3Fu);
    for (std::uint32_t k = 2; k < lead.Length; ++k) {
        if (k == available || !IsContinuationByte(s[k])) return {ReplacementCharacter, k, false};
        value = value << 6 | (s[k] & 0x3Fu);
    }
    return {value, lead.Length, true};
}

// The fast form, on the word of the four bytes at a sequence's start.
inline std::uint32_t LoadUtf8Word(const unsigned char* s) {
    std::uint32_t word;
    std::memcpy(&word, s, sizeof word);
    return word;
}

// The value of the character of one to three bytes in word, whose first byte is lead's.
inline std::uint32_t ShortUtf8Value(const TUtf8Lead& lead, std::uint32_t word) {
    return lead.Base + (((word & lead.TailMask) * lead.TailFactor) >> Utf8TailShift);
}

// The value of the character of four bytes in word.
inline std::uint32_t LongUtf8Value(std::uint32_t word) {
    return (word & 0x07) << 18 | ((word >> 8) & 0x3F) << 12 | ((word >> 16) & 0x3F) << 6 | ((word >> 24) & 0x3F);
}

// Whether the continuation bytes in word, whose first byte is lead's, make a well-formed character; enough for a
// character of fewer than four bytes.
inline bool IsContinued(const TUtf8Lead& lead, std::uint32_t word) {
    return (word & lead.ContinuationMask) == lead.ContinuationBits;
}

// Whether word holds a well-formed character of that value whose first byte is lead's.
inline bool IsWellFormedUtf8Word(const TUtf8Lead& lead, std::uint32_t word, std::uint32_t value) {
    return IsContinued(lead, word) & (lead.Length != 4 || value >= 0x10000);
}

struct TScalar {
    char32_t Value;
    std::uint32_t Length;
};

// The character that begins at s, of which four bytes must be readable whatever the sequence's length; Length is 0
// for a sequence that is ill-formed. It tells the same as the checked form, without the replacement's length.
inline TScalar DecodeUtf8Word(const unsigned char* s) {
    const std::uint32_t word = LoadUtf8Word(s);
    const TUtf8Lead& lead = Utf8Leads[word & 0xFF];
    const std::uint32_t value = lead.Length == 4 ? LongUtf8Value(word) : ShortUtf8Value(lead, word);
    return {value, IsWellFormedUtf8Word(lead, word, value) ? lead.Length : 0u};
}
