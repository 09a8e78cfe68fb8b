// The Restore command.
#include "paneldesc/window/PanelCommands.h"

#include "paneldesc/window/Unit1.h"

#include "paneldesc/streaming/ReadComponent.h"
#include "paneldesc/textreader/TextToBinary.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/core/TextDecoding.h"
#include "paneldesc/core/Unicode.h"

#include <memory>

namespace {

void ShowFileText(TMemo& memo, const TMemoryStream& file) {
    std::string_view bytes(reinterpret_cast<const char*>(file.Memory()), static_cast<std::size_t>(file.GetSize()));
    std::u16string text = Utf8ToUtf16(DecodeTextFile(bytes));
    if (text.size() > memo.GetMaxTextLength()) throw EInvalidOperation(Messages::SMemoLimit);
    memo.SetText(text);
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
    TPanel& panel = PlaceFreshPanel(form);
    auto file = std::make_unique<TMemoryStream>();
    file->LoadFromFile(DescriptionFileName);
    if (form.Memo1) ShowFileText(*form.Memo1, *file);
    file->SetPosition(0);
    ApplyDescriptionText(*file, panel);
}
