// The floor under every conversion: copying the description text, and counting its line feeds.
#include "BenchSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void Memcpy(benchmark::State& state, const TBenchDocument& document) {
    const std::string& bytes = document.Text;
    auto copy = std::make_unique<char[]>(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    ReportWork(state, bytes.size(), document.Properties);
}

// Counted in blocks of 255 bytes into a byte-wide sum, which the compiler turns into a vector loop.
std::size_t CountLineFeeds(const std::string& bytes) {
    std::size_t count = 0;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        std::size_t block = std::min<std::size_t>(left, 255);
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < block; ++i) sum += p[i] == '\n';
        count += sum;
        p += block;
        left -= block;
    }
    return count;
}

void NewlineCount(benchmark::State& state, const TBenchDocument& document) {
    const std::string& bytes = document.Text;
    for (auto _ : state) benchmark::DoNotOptimize(CountLineFeeds(bytes));
    ReportWork(state, bytes.size(), document.Properties);
}

const bool Registered = [] {
    RegisterPerDocument("floor", "memcpy", Memcpy);
    RegisterPerDocument("floor", "newlines", NewlineCount);
    return true;
}();

} // namespace
