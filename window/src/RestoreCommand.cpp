// The Restore command.
#include "paneldesc/window/PanelCommands.h"

#include "paneldesc/window/Unit1.h"

#include "paneldesc/components/Application.h"
#include "paneldesc/core/AnsiCodePage.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/core/TextDecoding.h"
#include "paneldesc/core/Unicode.h"
#include "paneldesc/streaming/ReadComponent.h"
#include "paneldesc/textreader/TextToBinary.h"

#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

bool StartsWithUtf16Mark(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// The file's text in UTF-16 at once: it is the largest thing that a Restore holds, so it takes no detour through
// UTF-8. UTF-8 is decoded as the reader decodes it, with U+FFFD for ill-formed bytes, so that the memo shows what
// the panel is made from. The memo makes the line breaks CR LF.
std::u16string FileText(std::string_view bytes) {
    if (bytes.starts_with(Utf8Mark)) return Utf8ToUtf16(bytes.substr(Utf8Mark.size()));
    if (StartsWithUtf16Mark(bytes)) return Utf8ToUtf16(DecodeTextFile(bytes));
    return AnsiToUtf16(bytes);
}

void ShowFileText(TMemo& memo, const TMemoryStream& file) {
    std::string_view bytes(reinterpret_cast<const char*>(file.Memory()), static_cast<std::size_t>(file.GetSize()));
    std::u16string text = FileText(bytes);
    if (TStrings::TextLength(text) > memo.GetMaxTextLength()) throw EInvalidOperation(Messages::SMemoLimit);
    memo.SetText(std::move(text));
    memo.Update();
}

} // namespace

void DiscardPanel(TForm1& form) {
    TPanel* old = form.Panel1;
    form.Panel1 = nullptr;
    delete old;
}

TPanel& PlaceFreshPanel(TForm1& form) {
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    return *panel;
}

void ApplyDescriptionText(TStream& text, TPanel& panel) {
    auto binary = std::make_unique<TMemoryStream>();
    ConvertTextToBinary(text, *binary);
    binary->SetPosition(0);
    ReadComponent(*binary, panel);
}

void RestorePanelCommand(TForm1& form) {
    DiscardPanel(form);
    form.Update();
    form.Pause(1000);
    TBusyScope busy;
    TPanel& panel = PlaceFreshPanel(form);
    auto file = std::make_unique<TMemoryStream>();
    try {
        file->LoadFromFile(DescriptionFileName);
        if (form.Memo1) ShowFileText(*form.Memo1, *file);
    } catch (const std::bad_alloc&) {
        // A file whose text does not fit beside its bytes is refused as one that does not fit at all.
        file.reset();
        throw EReadError(Messages::SReadError);
    }
    file->SetPosition(0);
    ApplyDescriptionText(*file, panel);
}
