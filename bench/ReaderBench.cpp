// ConvertTextToBinary on the description text of each generated document, and on the text of `rich` as a person
// types it: its strings in raw UTF-8 behind the byte-order mark instead of "#" codes.
#include "BenchSupport.h"

#include "paneldesc/core/Stream.h"
#include "paneldesc/core/UnicodeChars.h"
#include "paneldesc/textreader/TextToBinary.h"

#include <string>

namespace {

std::string BinaryOf(const std::string& text) {
    TMemoryStream source, target;
    source.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    source.SetPosition(0);
    ConvertTextToBinary(source, target);
    return std::string(reinterpret_cast<const char*>(target.Memory()), static_cast<std::size_t>(target.Size()));
}

// The text with every code from 128 on outside quotes (a surrogate pair as its character) put as its UTF-8 bytes
// into a quoted piece, joined to the pieces beside it. Codes below 128 stay, as they give the same bytes either way.
std::string RawUtf8Twin(const std::string& text) {
    std::string out = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? "" : "\xEF\xBB\xBF";
    // Behind out's last byte, a quoted piece ends that the next piece may go on with.
    bool pieceEnds = false;
    auto open = [&] {
        if (pieceEnds) {
            out.pop_back();
        } else {
            out += '\'';
        }
    };
    auto codeAt = [&](std::size_t& i) {
        std::size_t end = i + 1;
        std::uint32_t value = 0;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') value = value * 10 + (text[end++] - '0');
        i = end;
        return value;
    };
    bool quoted = false;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (quoted) {
            out += c;
            ++i;
            if (c == '\'') {
                if (i < text.size() && text[i] == '\'') {
                    out += '\'';
                    ++i;
                } else {
                    quoted = false;
                    pieceEnds = true;
                }
            }
            continue;
        }
        if (c == '\'') {
            open();
            quoted = true;
            pieceEnds = false;
            ++i;
            continue;
        }
        if (c == '#') {
            std::size_t start = i;
            std::uint32_t value = codeAt(i);
            if (IsHighSurrogate(value)) {
                // The halves of a pair may stand in two tokens joined by "+": the character goes into the second.
                std::size_t next = i;
                auto blanks = [&] {
                    while (next < text.size() && static_cast<unsigned char>(text[next]) <= ' ') ++next;
                };
                blanks();
                const bool plus = next < text.size() && text[next] == '+';
                if (plus) ++next, blanks();
                const std::size_t lowStart = next;
                if (next < text.size() && text[next] == '#') {
                    std::uint32_t low = codeAt(next);
                    if (IsLowSurrogate(low) && (plus || lowStart == i)) {
                        value = JoinSurrogates(value, low);
                        if (plus) {
                            out.append(text, i, lowStart - i);
                            pieceEnds = false;
                        }
                        i = next;
                    }
                }
            }
            if (value < 128 || IsSurrogate(value)) {
                out.append(text, start, i - start);
                pieceEnds = false;
                continue;
            }
            open();
            char bytes[4];
            out.append(bytes, PutUtf8(bytes, value));
            out += '\'';
            pieceEnds = true;
            continue;
        }
        out += c;
        ++i;
        pieceEnds = false;
    }
    return out;
}

void RunTextToBinary(benchmark::State& state, const std::string& text) {
    TMemoryStream source;
    source.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    for (auto _ : state) {
        source.SetPosition(0);
        TMemoryStream target;
        ConvertTextToBinary(source, target);
        benchmark::DoNotOptimize(target.Memory());
    }
}

void TextToBinary(benchmark::State& state, const TBenchDocument& document) {
    RunTextToBinary(state, document.Text);
    ReportWork(state, document.Text.size(), document.Properties);
}

void RawUtf8TextToBinary(benchmark::State& state) {
    const TBenchDocument& document = BenchDocument(2);
    static const std::string twin = RawUtf8Twin(document.Text);
    if (BinaryOf(twin) != BinaryOf(document.Text)) return state.SkipWithError("the raw UTF-8 twin reads differently");
    RunTextToBinary(state, twin);
    ReportWork(state, twin.size(), document.Properties);
}

const bool Registered = [] {
    RegisterPerDocument("read", "ours", TextToBinary);
    benchmark::RegisterBenchmark("read/ours/rich-utf8", RawUtf8TextToBinary)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
