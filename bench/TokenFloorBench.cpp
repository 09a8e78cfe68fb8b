// What the tokenizer costs by itself: every token of the description text scanned as the parser asks for it (a
// name's "=" on its line passed, a value scanned where a value begins, binary data read to its "}"), without the
// parser's steps and the binary writer behind them. Against read/ours of the same document it is the tokens' share
// of the reading time, the floor under any parser that takes the tokens one at a time.
#include "BenchSupport.h"

#include "paneldesc/core/Stream.h"
#include "paneldesc/textreader/TextTokenizer.h"

#include <string>

namespace {

std::size_t WalkTokens(TStream& source) {
    TTextTokenizer tokens(source);
    std::string bytes;
    std::size_t count = 0;
    while (tokens.Kind() != TTokenKind::tkEndOfText) {
        ++count;
        if (tokens.IsSymbol('{')) {
            bytes.clear();
            tokens.ReadBinary(bytes);
        } else if (const char* value =
                       tokens.Kind() == TTokenKind::tkIdentifier ? tokens.EqualsOnLine(tokens.Behind()) : nullptr) {
            tokens.NextValueFrom(value);
        } else {
            tokens.Next();
        }
    }
    return count;
}

const bool Registered = [] {
    RegisterPerDocument("floor", "tokens", PassesOverText<WalkTokens>);
    return true;
}();

} // namespace
