#include "paneldesc/core/Unicode.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes one scalar value at text[i], advancing i; ill-formed sequences give U+FFFD and consume one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return Replacement;
    }
    char32_t value = b0 & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return Replacement;
        }
        value = (value << 6) | (b & 0x3F);
    }
    bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return Replacement;
    }
    i += length;
    return value;
}

// Takes one scalar value at text[i] from UTF-16, advancing i; a lone surrogate gives U+FFFD.
char32_t DecodeUtf16(std::u16string_view text, std::size_t& i) {
    char16_t u = text[i++];
    if (u < 0xD800 || u > 0xDFFF) return u;
    if (u <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
        char16_t low = text[i++];
        return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00);
    }
    return Replacement;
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
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            *p++ = b;
            ++i;
            continue;
        }
        char32_t c = DecodeUtf8(utf8, i);
        if (c < 0x10000) {
            *p++ = static_cast<char16_t>(c);
        } else {
            *p++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *p++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

bool IsWellFormedUtf8(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t start = i;
        // U+FFFD itself takes three bytes; the replacement for an ill-formed byte takes one.
        if (DecodeUtf8(utf8, i) == Replacement && i - start == 1) return false;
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
    out.resize(start + 3 * utf16.size());
    out.resize(static_cast<std::size_t>(WriteUtf16AsUtf8(utf16, out.data() + start) - out.data()));
}

char* WriteUtf16AsUtf8(std::u16string_view utf16, char* p) {
    for (std::size_t i = 0; i < utf16.size();) {
        char16_t u = utf16[i];
        if (u < 0x80) {
            *p++ = static_cast<char>(u);
            ++i;
            continue;
        }
        char32_t c = DecodeUtf16(utf16, i);
        if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *p++ = static_cast<char>(0xF0 | (c >> 18));
            *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        }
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
            n += Utf8Size(DecodeUtf16(utf16, i));
        }
    }
    return n;
}

std::size_t Utf16LengthOfUtf8(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) n += DecodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
    return n;
}

// Eight bytes at a time: the names and strings of a description are mostly ASCII.
bool IsAscii(std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    std::uint64_t high = 0;
    if (left < 8) {
        for (; left > 0; ++p, --left) high |= static_cast<unsigned char>(*p);
        return (high & 0x80) == 0;
    }
    std::uint64_t word;
    for (; left > 8; p += 8, left -= 8) {
        std::memcpy(&word, p, sizeof word);
        high |= word;
    }
    // The last eight bytes, overlapping what the loop has seen.
    std::memcpy(&word, p + left - 8, sizeof word);
    return ((high | word) & 0x8080808080808080ull) == 0;
}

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
