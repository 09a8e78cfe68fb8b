/*
 * Turns the raw bytes of a text file into UTF-8 with CRLF line breaks. The byte order mark at the
 * start picks the decoding, and bytes without one are read in the ANSI code page. The UTF-16 and
 * ANSI branches pass through UTF-16 units before becoming UTF-8, and the result of each branch
 * goes through the same line break pass.
 */
#include "paneldesc/core/TextDecoding.h"

#include "paneldesc/core/AnsiCodePage.h"
#include "paneldesc/core/Unicode.h"

namespace {

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

// The UTF-16 code units of the bytes, two each in the given order; the units are not checked here.
std::u16string Utf16UnitsOfBytes(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    text.reserve(bytes.size() / 2 + 1);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    // A last byte without its partner is no whole code unit.
    if (i < bytes.size()) text += u'\uFFFD';
    return text;
}

std::string NormalizeLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            result += "\r\n";
            // Takes the LF of a CRLF pair along with its CR, so the pair stays one break; "\r\r\n"
            // gives two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            result += "\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

std::string DecodeTextFile(std::string_view bytes) {
    std::string text;
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        // Malformed bytes after the mark leave the text empty; they are not retried as ANSI.
        if (IsWellFormedUtf8(bytes)) text = bytes;
    } else if (StartsWith(bytes, "\xFF\xFE")) {
        text = Utf16ToUtf8(Utf16UnitsOfBytes(bytes.substr(2), false));
    } else if (StartsWith(bytes, "\xFE\xFF")) {
        text = Utf16ToUtf8(Utf16UnitsOfBytes(bytes.substr(2), true));
    } else {
        text = Utf16ToUtf8(AnsiToUtf16(bytes));
    }
    return NormalizeLineBreaks(text);
}
