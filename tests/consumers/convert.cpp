// A consumer of the installed library: converts a description text to its binary description and back, and
// checks both against the bytes they must have. Exits 0 when all agree.
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/textreader/TextToBinary.h"
#include "paneldesc/textwriter/BinaryToText.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

const std::string_view Text = "object Panel1: TPanel\r\n  Left = 144\r\n  Caption = 'Panel1'\r\nend\r\n";
// The literal is split before "Caption" because C and a are hex digits and would be read as part
// of the \x07 escape.
constexpr char BinaryBytes[] = "TPF0\x06TPanel\x06Panel1\x04Left\x03\x90\x00\x07"
                               "Caption\x06\x06Panel1\x00\x00";
// The length is given because the data contains zero bytes; one is taken off for the literal's own
// terminator.
const std::string_view Binary(BinaryBytes, sizeof BinaryBytes - 1);

// Copies the whole stream from its memory, whatever its current position.
std::string Bytes(TMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// Only sizes are reported, so two equal numbers mean the contents differ.
bool Same(const char* what, const std::string& actual, std::string_view expected) {
    if (actual == expected) return true;
    std::fprintf(stderr, "%s: %zu bytes, expected %zu\n", what, actual.size(), expected.size());
    return false;
}

} // namespace

int main() {
    try {
        TMemoryStream text;
        text.Write(Text.data(), static_cast<std::int64_t>(Text.size()));
        // Writing leaves the position at the end, so each stream is rewound before it is
        // converted.
        text.SetPosition(0);
        TMemoryStream binary;
        ConvertTextToBinary(text, binary);
        binary.SetPosition(0);
        TMemoryStream back;
        ConvertBinaryToText(binary, back);
        // The text is compared only if the binary matched.
        if (!Same("binary", Bytes(binary), Binary) || !Same("text", Bytes(back), Text)) return 1;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.what());
        return 1;
    }
    std::puts("converted both ways");
    return 0;
}
