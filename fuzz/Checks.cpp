#include "Checks.h"

#include "paneldesc/components/Application.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/core/VectorLevel.h"
#include "paneldesc/streaming/WriteComponent.h"
#include "paneldesc/textreader/TextToBinary.h"
#include "paneldesc/textwriter/BinaryToText.h"
#include "paneldesc/window/PanelCommands.h"
#include "paneldesc/window/Unit1.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeinfo>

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

// What a conversion makes of the bytes: its output, or the class and message of its refusal.
std::string Outcome(void (*conversion)(TStream&, TStream&), std::string_view bytes) {
    try {
        return "made: " + Convert(conversion, bytes);
    } catch (const Exception& e) {
        return std::string("refused: ") + typeid(e).name() + ": " + e.what();
    }
}

// Every vector level the processor has must make the same of the bytes as the plain code does.
void SameAtEveryLevel(void (*conversion)(TStream&, TStream&), std::string_view bytes) {
    const TVectorLevel before = ActiveVectorLevel();
    SetVectorLevel(TVectorLevel::vlPortable);
    const std::string plain = Outcome(conversion, bytes);
    for (TVectorLevel level : RunnableVectorLevels()) {
        if (level == TVectorLevel::vlPortable) continue;
        SetVectorLevel(level);
        if (Outcome(conversion, bytes) != plain) {
            SetVectorLevel(before);
            Broken(std::string("the ") + std::string(VectorLevelName(level)) + " level differs from the plain code");
        }
    }
    SetVectorLevel(before);
}

// A set member given as a string keeps only the first byte of its first character in the ANSI code page, so a
// code of 128 or more need not read back to itself ("#228" is the character U+00E4, whose first UTF-8 byte is
// 195). Such members are masked before texts are compared; everything else must match exactly.
std::string MaskHighSetMemberCodes(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\'') quoted = !quoted;
        bool memberStart = i > 0 && (text[i - 1] == '[' || (i > 1 && text[i - 1] == ' ' && text[i - 2] == ','));
        if (!quoted && c == '#' && memberStart) {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            if (end - i > 1 && std::stoull(text.substr(i + 1, std::min<std::size_t>(end - i - 1, 18))) >= 128) {
                result += "#high";
                i = end - 1;
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace

namespace FuzzChecks {

void TextToBinary(std::string_view bytes) { SameAtEveryLevel(ConvertTextToBinary, bytes); }

void BinaryToText(std::string_view bytes) {
    SameAtEveryLevel(ConvertBinaryToText, bytes);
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
    if (MaskHighSetMemberCodes(text) != MaskHighSetMemberCodes(textAgain)) Broken("the text changed on the way round");
    if (text == textAgain && Convert(ConvertTextToBinary, textAgain) != again)
        Broken("the binary description changed on the way round");
}

namespace {
// Applies the text to a fresh panel of a window in its design state and returns the panel's text afterwards.
// Refusals of the text come out as the system's errors.
std::string RestoredText(std::string_view bytes, bool& refused) {
    TApplication application;
    auto* form = new TForm1(&application);
    delete form->Panel1;
    TPanel& panel = PlaceFreshPanel(*form);
    TMemoryStream source;
    Load(source, bytes);
    refused = false;
    try {
        ApplyDescriptionText(source, panel);
    } catch (const Exception&) {
        refused = true;
    }
    TMemoryStream binary, text;
    try {
        WriteComponent(binary, panel);
        binary.SetPosition(0);
        ConvertBinaryToText(binary, text);
    } catch (const Exception& e) {
        Broken(std::string("a restored panel cannot be written: ") + e.what());
    }
    return Content(text);
}
} // namespace

void Restore(std::string_view bytes) {
    bool refused = false;
    std::string written = RestoredText(bytes, refused);
    if (refused) return;
    bool refusedAgain = false;
    std::string again = RestoredText(written, refusedAgain);
    if (refusedAgain) Broken("the text of a restored panel does not restore");
    if (again != written) Broken("a restored panel's text changed when restored again");
}

} // namespace FuzzChecks
