// The decimal-to-binary conversions alone, on the floating numbers of the rich document, against the former
// big-number conversion.
#include "BenchSupport.h"

#include "../tests/description/FloatParseReference.h"
#include "description/FloatParse.h"
#include "description/TextTokenizer.h"
#include "platform/Stream.h"

#include <string>
#include <vector>

namespace {

struct TFloatToken {
    std::string Text;
    char Suffix;
};

std::vector<TFloatToken> FloatTokens(const TBenchDocument& document) {
    TMemoryStream source;
    source.WriteBuffer(document.Text.data(), static_cast<std::int64_t>(document.Text.size()));
    source.SetPosition(0);
    std::vector<TFloatToken> tokens;
    TTextTokenizer tokenizer(source);
    for (; tokenizer.Kind() != TTokenKind::tkEndOfText; tokenizer.Next())
        if (tokenizer.Kind() == TTokenKind::tkFloat)
            tokens.push_back({std::string(tokenizer.Text()), static_cast<char>(tokenizer.Suffix() | 0x20)});
    return tokens;
}

template <typename Extended, typename Single, typename Double, typename Currency>
void ParseAll(benchmark::State& state, Extended extended, Single single, Double dbl, Currency currency) {
    static const std::vector<TFloatToken> tokens = FloatTokens(BenchDocument(2));
    for (auto _ : state) {
        for (const TFloatToken& token : tokens) {
            switch (token.Suffix) {
            case 's': benchmark::DoNotOptimize(single(token.Text)); break;
            case 'c': benchmark::DoNotOptimize(currency(token.Text)); break;
            case 'd': benchmark::DoNotOptimize(dbl(token.Text)); break;
            default: benchmark::DoNotOptimize(extended(token.Text)); break;
            }
        }
    }
    state.counters["per_float"] = benchmark::Counter(static_cast<double>(tokens.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    state.counters["floats"] = static_cast<double>(tokens.size());
}

void Ours(benchmark::State& state) { ParseAll(state, ParseExtended, ParseSingle, ParseDouble, ParseCurrency); }

void Former(benchmark::State& state) {
    ParseAll(state, FloatParseReference::ParseExtended, FloatParseReference::ParseSingle,
             FloatParseReference::ParseDouble, FloatParseReference::ParseCurrency);
}

BENCHMARK(Ours)->Name("floats/ours/rich")->Unit(benchmark::kMillisecond);
BENCHMARK(Former)->Name("floats/former/rich")->Unit(benchmark::kMillisecond);

} // namespace
