#pragma once
// Ill-formed UTF-8 and what it is replaced with: one U+FFFD for each maximal subpart, the longest start of a
// well-formed sequence at a place (or else a single byte), as the Unicode Standard recommends and ICU and Python
// do. Every test of a path that replaces goes through this one table, so that the paths agree.

#include <cstddef>
#include <string>
#include <vector>

struct TIllFormedUtf8 {
    const char* Name;
    std::string Bytes;
    std::u16string Replaced;
};

inline const std::vector<TIllFormedUtf8>& IllFormedUtf8Cases() {
    static const std::vector<TIllFormedUtf8> cases = {
        {"truncated two bytes",
         "a\xC3"
         "b",
         u"a\uFFFDb"},
        {"truncated three bytes, one left out",
         "a\xE3\x81"
         "b",
         u"a\uFFFDb"},
        {"truncated three bytes, two left out",
         "a\xE3"
         "b",
         u"a\uFFFDb"},
        {"truncated four bytes, one left out",
         "a\xF0\x9F\x98"
         "b",
         u"a\uFFFDb"},
        {"truncated four bytes, two left out",
         "a\xF0\x9F"
         "b",
         u"a\uFFFDb"},
        {"truncated four bytes, three left out",
         "a\xF1"
         "b",
         u"a\uFFFDb"},
        {"overlong three bytes E0 80", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong three bytes E0 9F", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes F0 80", "\xF0\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes F0 8F", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"surrogate ED A0", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"surrogate ED BF", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"a pair of encoded surrogates", "\xED\xA0\xBD\xED\xB8\x80", std::u16string(6, u'\uFFFD')},
        {"above U+10FFFF F4 90", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF F4 BF", "\xF4\xBF\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lead byte F5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lead byte F8, five bytes", "\xF8\x88\x80\x80\x80", std::u16string(5, u'\uFFFD')},
        {"lead byte FE",
         "a\xFE"
         "b",
         u"a\uFFFDb"},
        {"byte FF",
         "a\xFF"
         "b",
         u"a\uFFFDb"},
        {"C0 overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"C1 overlong", "\xC1\xBF", u"\uFFFD\uFFFD"},
        {"lone continuation byte 80",
         "a\x80"
         "b",
         u"a\uFFFDb"},
        {"lone continuation byte BF", "\xBF", u"\uFFFD"},
        {"continuation bytes in a row", "\x80\x81\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"continuation beyond a whole character", "\xC3\xA9\xA9", u"\u00E9\uFFFD"},
        {"truncated two bytes at the very end", "ab\xC3", u"ab\uFFFD"},
        {"truncated three bytes at the very end", "ab\xE3\x81", u"ab\uFFFD"},
        {"truncated four bytes at the very end", "ab\xF4\x8F\xBF", u"ab\uFFFD"},
        {"a lead byte alone at the very end", "ab\xF0", u"ab\uFFFD"},
        {"cut by an ASCII byte",
         "\xE3\x81"
         "A\xE3\x81\x82",
         u"\uFFFDA\u3042"},
        {"cut by a line break", "\xF0\x9F\x98\r\n", u"\uFFFD\r\n"},
        {"cut by an apostrophe", "\xC3'", u"\uFFFD'"},
        {"cut by another lead byte", "\xE3\xE3\x81\x82", u"\uFFFD\u3042"},
        {"cut four bytes before a whole one", "\xF1\x80\x80\xF1\x80\x80\x80", u"\uFFFD\U00040000"},
        {"a cut one between whole ones", "\xC3\xA9\xE3\x81\xC3\xA9", u"\u00E9\uFFFD\u00E9"},
        {"mixed",
         "a\xE3\x81"
         "b\xFF\xC0\xAF",
         u"a\uFFFDb\uFFFD\uFFFD\uFFFD"},
    };
    return cases;
}

// Well-formed edges, which stay as they are.
inline const std::vector<TIllFormedUtf8>& WellFormedUtf8Cases() {
    static const std::vector<TIllFormedUtf8> cases = {
        {"U+0080", "\xC2\x80", u"\u0080"},
        {"U+0800", "\xE0\xA0\x80", u"\u0800"},
        {"U+D7FF", "\xED\x9F\xBF", u"\uD7FF"},
        {"U+E000", "\xEE\x80\x80", u"\uE000"},
        {"U+FFFD itself", "\xEF\xBF\xBD", u"\uFFFD"},
        {"U+FFFF", "\xEF\xBF\xBF", u"\uFFFF"},
        {"U+10000", "\xF0\x90\x80\x80", u"\U00010000"},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    return cases;
}

// The bytes as one string token of a description text: quoted pieces, and a code for an apostrophe or a control
// byte, so that the bytes from 128 on stand in the text as they are.
inline std::string StringTokenOf(const std::string& bytes) {
    std::string token;
    bool quoted = false;
    for (char b : bytes) {
        const bool quotable = static_cast<unsigned char>(b) >= 32 && b != '\'';
        if (quotable != quoted) token += '\'';
        quoted = quotable;
        if (quotable) {
            token += b;
        } else {
            token += '#';
            token += std::to_string(static_cast<unsigned char>(b));
        }
    }
    if (quoted) token += '\'';
    return token;
}

// UTF-8 to UTF-16 as plainly as the rule can be said, the reference for the library's decoding: at each place the
// bytes are taken while they can still begin a well-formed sequence; a whole sequence gives its character, and
// what was taken of one that breaks off (at least its first byte) gives one U+FFFD.
inline std::u16string ReferenceUtf8ToUtf16(const std::string& bytes) {
    auto at = [&bytes](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    std::u16string units;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned lead = at(i);
        std::size_t length = 0;
        unsigned low = 0x80, high = 0xBF;
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        std::size_t taken = 1;
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        while (length > 1 && taken < length && i + taken < bytes.size()) {
            const unsigned b = at(i + taken);
            if (taken == 1 ? b < low || b > high : b < 0x80 || b > 0xBF) break;
            value = value << 6 | (b & 0x3F);
            ++taken;
        }
        i += taken;
        if (taken != length) {
            units += u'\uFFFD';
        } else if (value < 0x10000) {
            units += static_cast<char16_t>(value);
        } else {
            units += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        }
    }
    return units;
}
