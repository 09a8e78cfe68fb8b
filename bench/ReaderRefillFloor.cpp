/*
 * Pulls a stream through a fixed window in whole lines and counts the line feeds from bit masks
 * that hold one bit per window byte. PullThrough alternates two steps: Fill counts the used part,
 * shifts the rest to the front, reads and classifies; SetUsableEnd then cuts the window behind its
 * last line feed. The cut overwrites a byte with 0, so the next Fill has to put FSavedByte back
 * before it moves anything. A byte 0 in the source ends the text just as the end of the stream
 * does.
 */
#include "ReaderRefillFloor.h"

#include "paneldesc/core/VectorLevel.h"
#include "paneldesc/textreader/WindowBlocks.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::size_t WindowSize = 4095;

class TRefillWindow {
public:
    explicit TRefillWindow(TStream& source) : FSource(source), FKernels(WindowKernelsFor(ActiveVectorLevel())) {}

    std::int64_t PullThrough() {
        Fill();
        SetUsableEnd();
        while (!(FEnd == FFilled && FSourceEnded)) {
            Fill();
            SetUsableEnd();
        }
        // Fill counts only the part before the one it loads, so the last window is still to be
        // added.
        return FLinesBefore + FKernels.CountBelow(FMasks.LineFeed, static_cast<std::size_t>(FEnd - FWindow));
    }

private:
    // The reader's FillWindow, called when its position has reached the end of the usable part.
    void Fill() {
        FLinesBefore += FKernels.CountBelow(FMasks.LineFeed, static_cast<std::size_t>(FEnd - FWindow));
        std::size_t rest = static_cast<std::size_t>(FFilled - FEnd);
        if (rest != 0) {
            *FEnd = FSavedByte;
            std::memmove(FWindow, FEnd, rest);
        }
        FFilled = FWindow + rest;
        char* full = FWindow + WindowSize;
        std::size_t classified = 0;
        while (!FSourceEnded && FFilled < full) {
            std::int64_t count = FSource.Read(FFilled, full - FFilled);
            if (count <= 0) {
                FSourceEnded = true;
                break;
            }
            char* zero = ClassifyRead(FFilled, static_cast<std::size_t>(count), classified);
            if (zero) {
                FFilled = zero;
                FSourceEnded = true;
                break;
            }
            FFilled += count;
        }
        const std::size_t filled = static_cast<std::size_t>(FFilled - FWindow);
        // With nothing read after the move, the masks still describe the old positions. A rest of
        // 100 bytes has blocks 0 and 1 classified again.
        if (classified < filled) FKernels.Classify(FWindow, classified / 64, (filled + 63) / 64, FMasks);
        FEnd = FFilled;
        MarkEnd();
    }

    // The reader's ClassifyRead: the blocks read, and the first byte 0 among the bytes read.
    char* ClassifyRead(char* begin, std::size_t count, std::size_t& classified) {
        const std::size_t from = static_cast<std::size_t>(begin - FWindow);
        const std::size_t to = from + count;
        // Rounding down takes a half-filled block again: after 100 bytes, a read of 50 classifies
        // blocks 1 and 2.
        FKernels.Classify(FWindow, classified / 64, (to + 63) / 64, FMasks);
        classified = to;
        for (std::size_t w = from / 64; w <= (to - 1) / 64; ++w) {
            std::uint64_t zeros = FMasks.Zero[w];
            if (w == from / 64) zeros &= ~std::uint64_t{0} << (from & 63);
            if (zeros == 0) continue;
            const std::size_t at = 64 * w + static_cast<std::size_t>(std::countr_zero(zeros));
            // A bit at or behind the end of the read comes from stale bytes in the last block.
            return at < to ? FWindow + at : nullptr;
        }
        return nullptr;
    }

    void MarkEnd() {
        *FEnd = 0;
        const std::size_t at = static_cast<std::size_t>(FEnd - FWindow);
        const std::uint64_t bit = std::uint64_t{1} << (at & 63);
        FMasks.NotBlank[at / 64] |= bit;
        FMasks.NotIdentifier[at / 64] |= bit;
        FMasks.LineFeed[at / 64] &= ~bit;
        FMasks.Zero[at / 64] |= bit;
    }

    // The reader's SetUsableEnd: the part behind the last line feed waits for the next fill.
    void SetUsableEnd() {
        if (FSourceEnded) return;
        const std::size_t filled = static_cast<std::size_t>(FFilled - FWindow);
        std::size_t w = filled / 64;
        std::uint64_t lineFeeds = FMasks.LineFeed[w] & ((std::uint64_t{1} << (filled & 63)) - 1);
        while (lineFeeds == 0 && w != 0) lineFeeds = FMasks.LineFeed[--w];
        if (lineFeeds == 0) throw std::runtime_error("a line of the benchmark's text does not fit the window");
        // One behind the line feed: for offset 200, w is 3, the bit is 8, countl_zero gives 55,
        // and 192 + 9 = 201.
        FEnd = FWindow + 64 * w + static_cast<std::size_t>(64 - std::countl_zero(lineFeeds));
        FSavedByte = *FEnd;
        MarkEnd();
    }

    TStream& FSource;
    TWindowKernels FKernels;
    TWindowMasks FMasks;
    // The extra byte holds the closing 0 of a full window and makes it 64 whole blocks of 64.
    char FWindow[WindowSize + 1] = {};
    char* FEnd = FWindow;
    char* FFilled = FWindow;
    char FSavedByte = 0;
    bool FSourceEnded = false;
    std::int64_t FLinesBefore = 0;
};

} // namespace

std::int64_t PullThroughReaderRefills(TStream& source) { return TRefillWindow(source).PullThrough(); }
