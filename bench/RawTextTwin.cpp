#include "BenchTwins.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void Refuse(const std::string& what) { throw std::runtime_error("rich-raw: " + what); }

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool StartsPiece(char c) { return c == '\'' || c == '#'; }

// One line of a string value: the UTF-16 units of its pieces, and what joins it to the next line (" +", the line
// end and the indentation), empty on the last line.
struct TStringLine {
    std::u16string Units;
    std::string_view Joint;
};

std::size_t ReadQuotedPiece(std::string_view text, std::size_t p, std::u16string& units) {
    for (++p;; ++p) {
        if (p >= text.size()) Refuse("a quoted piece does not end");
        if (text[p] == '\'') {
            if (p + 1 >= text.size() || text[p + 1] != '\'') return p + 1;
            ++p;
        }
        auto byte = static_cast<unsigned char>(text[p]);
        if (byte >= 0x80) Refuse("the coded text holds a byte beyond ASCII between apostrophes");
        units += static_cast<char16_t>(byte);
    }
}

std::size_t ReadCode(std::string_view text, std::size_t p, std::u16string& units) {
    std::uint32_t code = 0;
    std::size_t digits = ++p;
    for (; p < text.size() && IsDigit(text[p]) && code <= 0xFFFF; ++p) code = code * 10 + (text[p] - '0');
    if (p == digits || code > 0xFFFF) Refuse("a code is not a UTF-16 unit");
    units += static_cast<char16_t>(code);
    return p;
}

// A string token at p: quoted pieces and codes with nothing between them. Returns its end.
std::size_t ReadToken(std::string_view text, std::size_t p, std::u16string& units) {
    while (p < text.size() && StartsPiece(text[p]))
        p = text[p] == '\'' ? ReadQuotedPiece(text, p, units) : ReadCode(text, p, units);
    return p;
}

// The lines of the string value at p, joined by " +". Returns its end.
std::size_t ReadStringValue(std::string_view text, std::size_t p, std::vector<TStringLine>& lines) {
    for (;;) {
        TStringLine& line = lines.emplace_back();
        p = ReadToken(text, p, line.Units);
        std::size_t next = p;
        while (next < text.size() && text[next] == ' ') ++next;
        if (next == text.size() || text[next] != '+') return p;
        for (++next; next < text.size() && std::string_view(" \t\r\n").find(text[next]) != std::string_view::npos;)
            ++next;
        if (next == text.size() || !StartsPiece(text[next])) Refuse("a \" +\" is not followed by a string");
        line.Joint = text.substr(p, next - p);
        p = next;
    }
}

// The writer may cut a string between the two halves of a surrogate pair; the low half moves up to its high one.
void KeepCharactersWhole(std::vector<TStringLine>& lines) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        std::u16string& units = lines[i].Units;
        std::u16string& next = lines[i + 1].Units;
        if (!units.empty() && IsHighSurrogate(units.back()) && !next.empty() && IsLowSurrogate(next.front())) {
            units += next.front();
            next.erase(0, 1);
        }
    }
}

void AppendUtf8(std::string& out, char32_t c) {
    auto put = [&](std::uint32_t byte) { out += static_cast<char>(byte); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6), put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12), put(0x80 | (c >> 6 & 0x3F)), put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18), put(0x80 | (c >> 12 & 0x3F)), put(0x80 | (c >> 6 & 0x3F)), put(0x80 | (c & 0x3F));
    }
}

// A line break or another control character cannot stand between apostrophes; a tab can.
bool NeedsCode(char32_t c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

void AppendLine(std::string& out, const std::u16string& units) {
    bool quoted = false;
    auto quote = [&](bool open) {
        if (quoted != open) out += '\'';
        quoted = open;
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (IsHighSurrogate(c) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (IsHighSurrogate(c) || IsLowSurrogate(c))
            Refuse("a lone surrogate has no UTF-8");
        if (NeedsCode(c)) {
            quote(false);
            out += '#' + std::to_string(static_cast<std::uint32_t>(c));
            continue;
        }
        quote(true);
        if (c == '\'') out += '\'';
        AppendUtf8(out, c);
    }
    if (units.empty()) quote(true);
    quote(false);
}

} // namespace

std::string RawUtf8TextOf(std::string_view codedText) {
    if (codedText.starts_with(ByteOrderMark)) codedText.remove_prefix(ByteOrderMark.size());
    std::string out(ByteOrderMark);
    out.reserve(codedText.size());
    // Outside a string no apostrophe or "#" stands in a description text: each begins a string value.
    for (std::size_t p = 0; p < codedText.size();) {
        if (!StartsPiece(codedText[p])) {
            out += codedText[p++];
            continue;
        }
        std::vector<TStringLine> lines;
        p = ReadStringValue(codedText, p, lines);
        KeepCharactersWhole(lines);
        for (const TStringLine& line : lines) {
            AppendLine(out, line.Units);
            out += line.Joint;
        }
    }
    return out;
}
