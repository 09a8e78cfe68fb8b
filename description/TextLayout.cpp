#include "TextLayout.h"

#include <charconv>

namespace {
constexpr std::size_t UnitsPerLine = 64;

template <typename Unit> unsigned CodeOf(Unit unit) {
    if constexpr (sizeof(Unit) == 1)
        return static_cast<unsigned char>(unit);
    else
        return static_cast<unsigned>(unit);
}

// Units that stand between apostrophes; the apostrophe itself is always written as a code.
bool IsQuotable(unsigned code) { return code >= 32 && code <= 127 && code != '\''; }

template <typename Unit> void AppendUnits(std::string& out, const Unit* units, std::size_t count) {
    if constexpr (sizeof(Unit) == 1) {
        out.append(units, count);
    } else {
        for (std::size_t i = 0; i < count; ++i) out += static_cast<char>(units[i]);
    }
}

void AppendCode(std::string& out, unsigned code) {
    char buffer[8];
    buffer[0] = '#';
    auto result = std::to_chars(buffer + 1, buffer + sizeof buffer, code);
    out.append(buffer, result.ptr);
}

template <typename Unit> void AppendLayout(std::string& out, std::basic_string_view<Unit> units, int level) {
    if (units.empty()) {
        out += "''";
        return;
    }
    const int inner = level + 1;
    if (units.size() > UnitsPerLine) AppendNewLine(out, inner);
    std::size_t onLine = 0;
    std::size_t i = 0;
    while (i < units.size()) {
        if (onLine == UnitsPerLine) {
            out += " +";
            AppendNewLine(out, inner);
            onLine = 0;
        }
        unsigned code = CodeOf(units[i]);
        if (!IsQuotable(code)) {
            AppendCode(out, code);
            ++i;
            ++onLine;
            continue;
        }
        std::size_t end = i + 1;
        std::size_t limit = i + (UnitsPerLine - onLine);
        while (end < units.size() && end < limit && IsQuotable(CodeOf(units[end]))) ++end;
        out += '\'';
        AppendUnits(out, units.data() + i, end - i);
        out += '\'';
        onLine += end - i;
        i = end;
    }
}
} // namespace

void AppendStringValue(std::string& out, std::string_view units, int level) { AppendLayout(out, units, level); }

void AppendStringValue(std::string& out, std::u16string_view units, int level) { AppendLayout(out, units, level); }
