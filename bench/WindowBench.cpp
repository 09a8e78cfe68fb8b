// What the reader's window costs by itself: the description text pulled through a window of 4095 bytes that always
// begins at the start of a line, the incomplete last line moved to the front before each refill, as the reader
// does, with no tokenizing. Against read/ours of the same document it is the window's share of the reading time.
// window4095-refill adds the rest of the reader's work per refill (ReaderRefillFloor.h).
#include "BenchSupport.h"
#include "ReaderRefillFloor.h"

#include "paneldesc/core/Stream.h"

#include <cstring>

namespace {

constexpr std::size_t WindowSize = 4095;

std::size_t PullThroughWindow(TStream& source) {
    char window[WindowSize];
    std::size_t kept = 0;
    std::size_t lines = 0;
    for (;;) {
        std::int64_t n = source.Read(window + kept, static_cast<std::int64_t>(WindowSize - kept));
        std::size_t filled = kept + static_cast<std::size_t>(n);
        if (n <= 0 || filled == 0) return lines;
        const void* lastLineFeed = memrchr(window, '\n', filled);
        std::size_t usable = lastLineFeed ? static_cast<const char*>(lastLineFeed) - window + 1 : filled;
        lines += static_cast<unsigned char>(window[usable - 1]);
        kept = filled - usable;
        std::memmove(window, window + usable, kept);
    }
}

const bool Registered = [] {
    RegisterPerDocument("floor", "window4095", PassesOverText<PullThroughWindow>);
    RegisterPerDocument("floor", "window4095-refill", PassesOverText<PullThroughReaderRefills>);
    return true;
}();

} // namespace
