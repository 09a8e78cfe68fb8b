/*
 * Converts between UTF-8 and UTF-16, measures one encoding in units of the other, and classifies
 * characters for identifiers and names. The appending converters grow the output to its worst
 * case, write through a raw pointer and then cut the string to what was written. ASCII takes a
 * short path in most loops; the rest goes through the single-step decoders, which advance the
 * position themselves. The measuring functions must follow the same decoding rules as the
 * converters, or sizes computed beforehand would not fit.
 */
#include "paneldesc/core/Unicode.h"

#include <cstdint>
#include <cstring>

#include <unicode/uchar.h>

namespace {

inline const unsigned char* BytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Takes one scalar value at text[i] from UTF-16, advancing i; a lone surrogate gives U+FFFD.
char32_t DecodeUtf16Unit(std::u16string_view text, std::size_t& i) {
    char16_t u = text[i++];
    if (!IsSurrogate(u)) return u;
    // The index already stands behind the high surrogate here. D83D DE00 joins to U+1F600 and
    // consumes both units; a high surrogate before any other unit consumes only itself, so that
    // unit is decoded on its own next.
    if (IsHighSurrogate(u) && i < text.size() && IsLowSurrogate(text[i])) return JoinSurrogates(u, text[i++]);
    return ReplacementCharacter;
}

std::size_t Utf8Size(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

} // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    AppendUtf8ToUtf16(out, utf8);
    return out;
}

// Written through a pointer into room made beforehand: a UTF-8 text never has fewer bytes than UTF-16 units.
void AppendUtf8ToUtf16(std::u16string& out, std::string_view utf8) {
    std::size_t start = out.size();
    out.resize(start + utf8.size());
    char16_t* p = out.data() + start;
    const unsigned char* s = BytesOf(utf8);
    const unsigned char* end = s + utf8.size();
    // The loop ends only when s meets end exactly, so it depends on DecodeUtf8 giving a length of
    // at least 1 that never reaches past end.
    while (s != end) {
        if (*s < 0x80) {
            *p++ = *s++;
            continue;
        }
        const TUtf8Step step = DecodeUtf8(s, end);
        s += step.Length;
        if (step.Value < 0x10000) {
            *p++ = static_cast<char16_t>(step.Value);
        } else {
            *p++ = HighSurrogateOf(step.Value);
            *p++ = LowSurrogateOf(step.Value);
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

bool IsWellFormedUtf8(std::string_view utf8) {
    const unsigned char* s = BytesOf(utf8);
    const unsigned char* end = s + utf8.size();
    while (s != end) {
        const TUtf8Step step = DecodeUtf8(s, end);
        if (!step.WellFormed) return false;
        s += step.Length;
    }
    return true;
}

// A UTF-16 unit never takes more than three bytes in UTF-8 (a surrogate pair takes four for two units).
std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    AppendUtf16ToUtf8(out, utf16);
    return out;
}

void AppendUtf16ToUtf8(std::string& out, std::u16string_view utf16) {
    std::size_t start = out.size();
    // Worst case room: U+20AC needs 3 bytes for one unit, while a surrogate pair needs 4 of the 6
    // reserved for it.
    out.resize(start + 3 * utf16.size());
    out.resize(static_cast<std::size_t>(WriteUtf16AsUtf8(utf16, out.data() + start) - out.data()));
}

// The caller provides the room, three bytes for each unit at worst. No terminator is written; the
// returned pointer is the end of the text.
char* WriteUtf16AsUtf8(std::u16string_view utf16, char* p) {
    for (std::size_t i = 0; i < utf16.size();) {
        char16_t u = utf16[i];
        if (u < 0x80) {
            *p++ = static_cast<char>(u);
            ++i;
            continue;
        }
        p = PutUtf8(p, DecodeUtf16Unit(utf16, i));
    }
    return p;
}

std::size_t Utf8LengthOfUtf16(std::u16string_view utf16) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf16.size();) {
        char16_t u = utf16[i];
        if (u < 0x80) {
            ++n;
            ++i;
        } else if (u < 0x800) {
            n += 2;
            ++i;
        } else {
            // Surrogates lie above 0x800, so only this branch has to pair them. A lone one counts
            // 3 bytes, the size of the U+FFFD that the conversion writes for it.
            n += Utf8Size(DecodeUtf16Unit(utf16, i));
        }
    }
    return n;
}

std::size_t Utf16LengthOfUtf8(std::string_view utf8) {
    const unsigned char* s = BytesOf(utf8);
    const unsigned char* end = s + utf8.size();
    std::size_t n = 0;
    while (s != end) {
        const TUtf8Step step = DecodeUtf8(s, end);
        // Values from U+10000 up need a surrogate pair, hence two units.
        n += step.Value >= 0x10000 ? 2 : 1;
        s += step.Length;
    }
    return n;
}

// Eight bytes at a time: the names and strings of a description are mostly ASCII.
bool IsAscii(std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    std::uint64_t high = 0;
    // Too short for a full word load, so the bytes are gathered singly. Empty text reads nothing
    // and counts as ASCII.
    if (left < 8) {
        for (; left > 0; ++p, --left) high |= static_cast<unsigned char>(*p);
        return (high & 0x80) == 0;
    }
    std::uint64_t word;
    // Stops with 1 to 8 bytes left, not 0, so that the final load always ends at the end of the
    // text. With 20 bytes the loop reads bytes 0 to 15, and the last word covers bytes 12 to 19.
    for (; left > 8; p += 8, left -= 8) {
        std::memcpy(&word, p, sizeof word);
        high |= word;
    }
    // The last eight bytes, overlapping what the loop has seen.
    std::memcpy(&word, p + left - 8, sizeof word);
    return ((high | word) & 0x8080808080808080ull) == 0;
}

// Ignores case for ASCII letters only; bytes of multi-byte characters must match exactly, so "É"
// and "é" differ.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

namespace {

constexpr std::uint32_t ReaderStartCategories =
    U_GC_LU_MASK | U_GC_LL_MASK | U_GC_LT_MASK | U_GC_LM_MASK | U_GC_LO_MASK | U_GC_NL_MASK;
constexpr std::uint32_t ReaderPartCategories =
    ReaderStartCategories | U_GC_ND_MASK | U_GC_MN_MASK | U_GC_MC_MASK | U_GC_PC_MASK | U_GC_CF_MASK;

bool InCategories(char32_t c, std::uint32_t categories) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & categories) != 0;
}

} // namespace

// The underscore is connector punctuation, which the start categories lack, so it is tested by
// itself; the part categories include it.
bool IsReaderIdentifierStart(char32_t c) { return c == U'_' || InCategories(c, ReaderStartCategories); }
bool IsReaderIdentifierPart(char32_t c) { return InCategories(c, ReaderPartCategories); }

// Narrower than the reader's rule: letter numbers such as U+2167 may start a reader identifier but
// not a component name, and combining marks are not accepted as parts either.
bool IsComponentNameStart(char32_t c) { return c == U'_' || u_isalpha(static_cast<UChar32>(c)); }
bool IsComponentNamePart(char32_t c) { return IsComponentNameStart(c) || u_isdigit(static_cast<UChar32>(c)); }
