// ConvertBinaryToText on each generated binary description.
#include "BenchSupport.h"

#include "paneldesc/core/Stream.h"
#include "paneldesc/textwriter/BinaryToText.h"

namespace {

// One pass in a function of its own, for bench/instructions.sh: the document's set-up converts too, and is not
// to be counted.
[[gnu::noinline]] void PassBinaryToText(TMemoryStream& source) {
    source.SetPosition(0);
    TMemoryStream target;
    ConvertBinaryToText(source, target);
    benchmark::DoNotOptimize(target.Memory());
}

void BinaryToText(benchmark::State& state, const TBenchDocument& document) {
    TMemoryStream source;
    source.WriteBuffer(document.Binary.data(), static_cast<std::int64_t>(document.Binary.size()));
    for (auto _ : state) PassBinaryToText(source);
    ReportWork(state, document.Text.size(), document.Properties);
}

const bool Registered = [] {
    RegisterPerDocument("write", "ours", BinaryToText);
    return true;
}();

} // namespace
