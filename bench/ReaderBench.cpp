// ConvertTextToBinary on the description text of each generated document, and on rich's twin in raw UTF-8.
#include "BenchSupport.h"

#include "paneldesc/core/Stream.h"
#include "paneldesc/textreader/TextToBinary.h"

namespace {

// One pass in a function of its own, for bench/instructions.sh: the set-up of rich's raw twin reads too, and is
// not to be counted.
[[gnu::noinline]] void PassTextToBinary(TMemoryStream& source) {
    source.SetPosition(0);
    TMemoryStream target;
    ConvertTextToBinary(source, target);
    benchmark::DoNotOptimize(target.Memory());
}

void TextToBinary(benchmark::State& state, const TBenchDocument& document) {
    TMemoryStream source;
    source.WriteBuffer(document.Text.data(), static_cast<std::int64_t>(document.Text.size()));
    for (auto _ : state) PassTextToBinary(source);
    ReportWork(state, document.Text.size(), document.Properties);
}

const bool Registered = [] {
    RegisterPerDocument("read", "ours", TextToBinary, {RawTextTwin});
    return true;
}();

} // namespace
