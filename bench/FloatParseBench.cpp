// The decimal-to-binary conversions alone, on the floating numbers of the rich document.
#include "BenchSupport.h"

#include "paneldesc/core/Stream.h"
#include "paneldesc/numbers/FloatParse.h"
#include "paneldesc/textreader/TextTokenizer.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct TFloatToken {
    std::string_view Text;
    char Suffix;
};

// The floating numbers in document order, their texts side by side in one buffer as the reader meets them.
struct TFloatTokens {
    std::string Texts;
    std::vector<TFloatToken> Tokens;
};

TFloatTokens FloatTokens(const TBenchDocument& document) {
    TMemoryStream source;
    source.WriteBuffer(document.Text.data(), static_cast<std::int64_t>(document.Text.size()));
    source.SetPosition(0);
    TFloatTokens floats;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    TTextTokenizer tokenizer(source);
    for (; tokenizer.Kind() != TTokenKind::tkEndOfText; tokenizer.Next()) {
        if (tokenizer.Kind() != TTokenKind::tkFloat) continue;
        spans.emplace_back(floats.Texts.size(), tokenizer.Text().size());
        floats.Texts += tokenizer.Text();
        floats.Tokens.push_back({{}, static_cast<char>(tokenizer.Suffix() | 0x20)});
    }
    for (std::size_t i = 0; i < spans.size(); ++i)
        floats.Tokens[i].Text = std::string_view(floats.Texts).substr(spans[i].first, spans[i].second);
    return floats;
}

template <typename Extended, typename Single, typename Double, typename Currency>
void ParseAll(benchmark::State& state, Extended extended, Single single, Double dbl, Currency currency) {
    static const TFloatTokens floats = FloatTokens(BenchDocument("rich"));
    const std::vector<TFloatToken>& tokens = floats.Tokens;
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
    state.counters["per_float"] =
        benchmark::Counter(static_cast<double>(tokens.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["floats"] = static_cast<double>(tokens.size());
}

void Ours(benchmark::State& state) {
    ParseAll(
        state, [](std::string_view text) { return ParseExtended(text); },
        [](std::string_view text) { return ParseSingle(text); },
        [](std::string_view text) { return ParseDouble(text); },
        [](std::string_view text) { return ParseCurrency(text); });
}

BENCHMARK(Ours)->Name("floats/ours/rich")->Unit(benchmark::kMillisecond);

} // namespace
