// The Save and Restore work on the window's panel, without the file and without the pause: WriteComponent and
// ConvertBinaryToText, and ConvertTextToBinary and ReadComponent onto a fresh panel.
#include "BenchSupport.h"

#include "paneldesc/components/Application.h"
#include "paneldesc/components/Panel.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/streaming/ReadComponent.h"
#include "paneldesc/streaming/WriteComponent.h"
#include "paneldesc/textreader/TextToBinary.h"
#include "paneldesc/textwriter/BinaryToText.h"
#include "paneldesc/window/PanelCommands.h"
#include "paneldesc/window/Unit1.h"

namespace {

// The panel of the design holds eight stored properties.
constexpr std::int64_t PanelProperties = 8;

std::string SavedText(TPanel& panel) {
    TMemoryStream binary, text;
    WriteComponent(binary, panel);
    binary.SetPosition(0);
    ConvertBinaryToText(binary, text);
    return std::string(reinterpret_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
}

void Save(benchmark::State& state) {
    TApplication application;
    auto* form = new TForm1(&application);
    std::size_t bytes = SavedText(*form->Panel1).size();
    for (auto _ : state) {
        TMemoryStream binary, text;
        WriteComponent(binary, *form->Panel1);
        binary.SetPosition(0);
        ConvertBinaryToText(binary, text);
        benchmark::DoNotOptimize(text.Memory());
    }
    ReportWork(state, bytes, PanelProperties);
}

// Each round frees the panel and places a fresh one, as the Restore command does, and applies the saved text.
void Restore(benchmark::State& state) {
    TApplication application;
    auto* form = new TForm1(&application);
    std::string saved = SavedText(*form->Panel1);
    TMemoryStream text;
    text.WriteBuffer(saved.data(), static_cast<std::int64_t>(saved.size()));
    for (auto _ : state) {
        DiscardPanel(*form);
        TPanel* panel = &PlaceFreshPanel(*form);
        text.SetPosition(0);
        TMemoryStream binary;
        ConvertTextToBinary(text, binary);
        binary.SetPosition(0);
        ReadComponent(binary, *panel);
        if (form->Panel1 != panel) state.SkipWithError("the restored panel is not the window's Panel1");
    }
    ReportWork(state, saved.size(), PanelProperties);
}

const bool Registered = [] {
    benchmark::RegisterBenchmark("panel/ours/save", Save)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("panel/ours/restore", Restore)->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
