#include "Checks.h"

#include "description/BinaryToText.h"
#include "description/TextToBinary.h"
#include "platform/Errors.h"
#include "platform/Stream.h"

#include <stdexcept>
#include <string>

namespace {

void Load(TMemoryStream& stream, std::string_view bytes) {
    stream.Clear();
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
}

std::string Content(TMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

std::string Convert(void (*conversion)(TStream&, TStream&), std::string_view bytes) {
    TMemoryStream source, target;
    Load(source, bytes);
    conversion(source, target);
    return Content(target);
}

[[noreturn]] void Broken(const std::string& what) { throw std::logic_error(what); }

} // namespace

namespace FuzzChecks {

void TextToBinary(std::string_view bytes) {
    try {
        Convert(ConvertTextToBinary, bytes);
    } catch (const Exception&) {
    }
}

void BinaryToText(std::string_view bytes) {
    TMemoryStream source, target;
    Load(source, bytes);
    target.WriteBuffer("keep", 4);
    try {
        ConvertBinaryToText(source, target);
    } catch (const Exception&) {
        if (Content(target) != "keep") Broken("a refused binary description left bytes in the target");
    }
}

void RoundTrip(std::string_view bytes) {
    std::string binary;
    try {
        binary = Convert(ConvertTextToBinary, bytes);
    } catch (const Exception&) {
        return;
    }
    std::string text, again, textAgain;
    try {
        text = Convert(ConvertBinaryToText, binary);
    } catch (const Exception& e) {
        Broken(std::string("the writer refused what the reader made: ") + e.what());
    }
    try {
        again = Convert(ConvertTextToBinary, text);
        textAgain = Convert(ConvertBinaryToText, again);
    } catch (const Exception& e) {
        Broken(std::string("the text that the writer made does not read back: ") + e.what());
    }
    // Floating numbers keep the precision of their written digits, so the texts are compared, and the second
    // binary description must read back to itself exactly.
    if (text != textAgain) Broken("the text changed on the way round");
    if (Convert(ConvertTextToBinary, textAgain) != again) Broken("the binary description changed on the way round");
}

} // namespace FuzzChecks
