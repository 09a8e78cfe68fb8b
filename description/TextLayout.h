#pragma once
// The line layout of the description text: CR LF line ends and two spaces of indentation per level.

#include <string>
#include <string_view>

inline void AppendIndent(std::string& out, int level) { out.append(2 * static_cast<std::size_t>(level), ' '); }

// Ends the line and indents the next one.
inline void AppendNewLine(std::string& out, int level) {
    out += "\r\n";
    AppendIndent(out, level);
}

// The string layout of a value written at `level`: pieces between apostrophes and "#" codes, 64 units to a line,
// lines joined by " +" one level deeper; "''" for the empty string. A byte counts as the code unit of its value.
void AppendStringValue(std::string& out, std::string_view units, int level);
void AppendStringValue(std::string& out, std::u16string_view units, int level);
