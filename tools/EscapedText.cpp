/*
 * Walks the input from front to back, taking off one character or one bad byte per turn and
 * appending it or its escape. Bytes below 0x80 are settled by their value alone. The rest go
 * through a UTF-8 check whose length decides how much is kept or escaped and how far the walk
 * moves on.
 */
#include "EscapedText.h"

#include <cstdint>

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, or 0 when its first byte starts none.
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length;
    std::uint8_t low = 0x80, high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;  // overlong
        if (lead == 0xed) high = 0x9f; // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;  // overlong
        if (lead == 0xf4) high = 0x8f; // beyond U+10FFFF
    } else {
        return 0;
    }
    // The size test comes first, so a sequence cut off at the end is refused without reading past
    // it. Only the second byte has a narrowed range: E0 80 80 fails because 0x80 is below 0xa0.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}

void AppendHex(std::string& out, std::uint8_t byte) {
    static constexpr char Digits[] = "0123456789abcdef";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0xf];
}

} // namespace

std::string EscapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<std::uint8_t>(text[0]);
        std::size_t length = 1;
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            AppendHex(out, byte);
        } else if (byte < 0x80) {
            out += text[0];
        } else if ((length = SequenceLength(text)) == 0) {
            // Only this byte is consumed and the next is judged afresh: E2 82 41 becomes
            // \xe2\x82A, so the A survives.
            length = 1;
            AppendHex(out, byte);
        } else if (byte == 0xc2 && static_cast<std::uint8_t>(text[1]) < 0xa0) {
            // The C1 controls, U+0080 to U+009F; some terminals take U+009B as the start of a control sequence.
            AppendHex(out, byte);
            // The length is 2 here, so U+009B (C2 9B) becomes \xc2\x9b.
            AppendHex(out, static_cast<std::uint8_t>(text[1]));
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}
