#pragma once
// What every conversion benchmark reports, and its registration once per generated document.

#include "BenchDocuments.h"

#include <benchmark/benchmark.h>

#include <string>

// Bytes per second over the bytes of the form that the benchmark reads or writes, and the time per property.
inline void ReportWork(benchmark::State& state, std::size_t bytes, std::int64_t properties) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    state.counters["per_property"] = benchmark::Counter(
        static_cast<double>(properties), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

using TDocumentBenchmark = void (*)(benchmark::State&, const TBenchDocument&);

// Registers "<operation>/<library>/<document>" for each generated document.
inline void RegisterPerDocument(const std::string& operation, const std::string& library, TDocumentBenchmark run) {
    for (std::size_t i = 0; i < BenchDocumentNames.size(); ++i)
        benchmark::RegisterBenchmark((operation + "/" + library + "/" + std::string(BenchDocumentNames[i])).c_str(),
                                     [run, i](benchmark::State& state) { run(state, BenchDocument(i)); })
            ->Unit(benchmark::kMillisecond);
}
