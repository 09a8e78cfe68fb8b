// The UTF-8 decoder of the string layout in blocks for the blocks that its vectors do not take.
#include "paneldesc/textwriter/Utf8Units.h"

#include "paneldesc/core/UnicodeChars.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
// One character at s: at once when it is well-formed, of fewer than four bytes and ends before end; else by the
// checked decoder, which gives U+FFFD for each maximal subpart.
inline void DecodeCharacter(const unsigned char*& s, const unsigned char* end, char16_t*& u) {
    const std::uint32_t word = LoadUtf8Word(s);
    const TUtf8Lead& lead = Utf8Leads[word & 0xFF];
    if (lead.Length != 4 && IsContinued(lead, word) && lead.Length <= static_cast<std::size_t>(end - s)) [[likely]] {
        *u++ = static_cast<char16_t>(ShortUtf8Value(lead, word));
        s += lead.Length;
        return;
    }
    const TUtf8Step step = DecodeUtf8(s, end);
    s += step.Length;
    if (step.Value < 0x10000) {
        *u++ = static_cast<char16_t>(step.Value);
        return;
    }
    *u++ = HighSurrogateOf(step.Value);
    *u++ = LowSurrogateOf(step.Value);
}

inline const unsigned char* BlockStop(const unsigned char* s, const unsigned char* end) {
    return s + std::min<std::size_t>(DecodeBlockBytes, static_cast<std::size_t>(end - s));
}

constexpr std::uint64_t HighBits = 0x8080808080808080ull;
} // namespace

TDecodedBlock DecodeUtf8Characters(const unsigned char* s, const unsigned char* end, char16_t* u) {
    const unsigned char* stop = BlockStop(s, end);
    while (s < stop) {
        std::uint64_t word;
        std::memcpy(&word, s, sizeof word);
        if (stop - s >= 8 && (word & HighBits) == 0) {
            for (int i = 0; i < 8; ++i) u[i] = s[i];
            s += 8;
            u += 8;
            continue;
        }
        DecodeCharacter(s, end, u);
    }
    return {s, u};
}
