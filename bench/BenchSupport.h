#pragma once
// What every conversion benchmark reports, and its registration once per generated document.

#include "BenchDocuments.h"

#include "paneldesc/core/Stream.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

// Bytes per second over the bytes of the form that the benchmark reads or writes, and the time per byte and per
// property.
inline void ReportWork(benchmark::State& state, std::size_t bytes, std::int64_t properties) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    const auto perUnit = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_byte"] = benchmark::Counter(static_cast<double>(bytes), perUnit);
    state.counters["per_property"] = benchmark::Counter(static_cast<double>(properties), perUnit);
}

using TDocumentBenchmark = void (*)(benchmark::State&, const TBenchDocument&);

// Registers "<operation>/<library>/<document>" for each generated document and each of the twins given.
inline void RegisterPerDocument(const std::string& operation, const std::string& library, TDocumentBenchmark run,
                                std::initializer_list<std::string_view> twins = {}) {
    auto add = [&](std::string_view document) {
        benchmark::RegisterBenchmark((operation + "/" + library + "/" + std::string(document)).c_str(),
                                     [run, document](benchmark::State& state) { run(state, BenchDocument(document)); })
            ->Unit(benchmark::kMillisecond);
    };
    for (std::string_view document : GeneratedDocuments) add(document);
    for (std::string_view document : twins) add(document);
}

// Each pass reads the document's text from the start of a memory stream with Pull, whose result is kept.
template <auto Pull> void PassesOverText(benchmark::State& state, const TBenchDocument& document) {
    TMemoryStream source;
    source.WriteBuffer(document.Text.data(), static_cast<std::int64_t>(document.Text.size()));
    for (auto _ : state) {
        source.SetPosition(0);
        benchmark::DoNotOptimize(Pull(source));
    }
    ReportWork(state, document.Text.size(), document.Properties);
}
