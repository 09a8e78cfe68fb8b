// A key typed into a memo that holds a large text: TStrings::Replace moves what follows the caret, against
// taking the whole text out and putting it back, as an editor holding a copy of its own would.
#include <benchmark/benchmark.h>

#include "paneldesc/components/Strings.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A text of short lines, as a Restore of a large description shows it.
std::u16string LinesOf(std::int64_t units) {
    const std::u16string line = u"  Caption = 'Panel1'\r\n";
    std::u16string text;
    text.reserve(static_cast<std::size_t>(units) + line.size());
    while (static_cast<std::int64_t>(text.size()) < units) text += line;
    return text;
}

void TypeInPlace(benchmark::State& state) {
    TStrings lines;
    lines.SetText(LinesOf(state.range(0)));
    const std::size_t middle = lines.LineStart(lines.Count() / 2);
    for (auto _ : state) {
        // A letter typed and taken back, so that the text keeps its size.
        lines.Replace(middle, 0, u"x");
        lines.Replace(middle, 1, u"");
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void TypeByWholeCopy(benchmark::State& state) {
    TStrings lines;
    lines.SetText(LinesOf(state.range(0)));
    const auto middle = static_cast<std::ptrdiff_t>(lines.Text().size() / 2);
    for (auto _ : state) {
        std::u16string text = lines.GetText();
        text.insert(text.begin() + middle, u'x');
        lines.SetText(std::move(text));
        lines.Count();
    }
    state.SetItemsProcessed(state.iterations());
}

const bool Registered = [] {
    for (const std::int64_t mebibytes : {1, 100}) {
        const std::string size = std::to_string(mebibytes) + "MiB";
        benchmark::RegisterBenchmark(("memo-type/ours/" + size).c_str(), TypeInPlace)
            ->Arg(mebibytes << 20)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("memo-type/whole-copy/" + size).c_str(), TypeByWholeCopy)
            ->Arg(mebibytes << 20)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
