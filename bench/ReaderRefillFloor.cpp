#include "ReaderRefillFloor.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t WindowSize = 4095;

// The line feeds from begin to end, sixteen bytes at a time, as the reader counts them. The reader is to count
// them only where an error needs its line: then this count goes from the refill.
std::int64_t LineFeeds(const char* begin, const char* end) {
    const char* p = begin;
    std::int64_t count = 0;
#if defined(__SSE2__)
    while (end - p >= 16) {
        __m128i sums = _mm_setzero_si128();
        for (int round = 0; round < 255 && end - p >= 16; ++round, p += 16)
            sums = _mm_sub_epi8(
                sums, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('\n')));
        __m128i total = _mm_sad_epu8(sums, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(total) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(total, total));
    }
#endif
    return count + std::count(p, end, '\n');
}

class TRefillWindow {
public:
    explicit TRefillWindow(TStream& source) : FSource(source) {}

    std::int64_t PullThrough() {
        Fill();
        SetUsableEnd();
        while (!(FEnd == FFilled && FSourceEnded)) {
            Fill();
            SetUsableEnd();
        }
        return FLinesBefore + LineFeeds(FWindow, FEnd);
    }

private:
    // The reader's FillWindow, called when its position has reached the end of the usable part.
    void Fill() {
        FLinesBefore += LineFeeds(FWindow, FEnd);
        std::size_t rest = static_cast<std::size_t>(FFilled - FEnd);
        if (rest != 0) {
            *FEnd = FSavedByte;
            std::memmove(FWindow, FEnd, rest);
        }
        FFilled = FWindow + rest;
        char* full = FWindow + WindowSize;
        while (!FSourceEnded && FFilled < full) {
            std::int64_t count = FSource.Read(FFilled, full - FFilled);
            if (count <= 0) {
                FSourceEnded = true;
                break;
            }
            char* zero = static_cast<char*>(std::memchr(FFilled, 0, static_cast<std::size_t>(count)));
            if (zero) {
                FFilled = zero;
                FSourceEnded = true;
                break;
            }
            FFilled += count;
        }
        FEnd = FFilled;
        *FEnd = 0;
    }

    // The reader's SetUsableEnd: the part behind the last line feed waits for the next fill.
    void SetUsableEnd() {
        if (FSourceEnded) return;
        char* end = FFilled;
        while (end > FWindow && end[-1] != '\n') --end;
        if (end == FWindow) throw std::runtime_error("a line of the benchmark's text does not fit the window");
        FEnd = end;
        FSavedByte = *FEnd;
        *FEnd = 0;
    }

    TStream& FSource;
    char FWindow[WindowSize + 1] = {};
    char* FEnd = FWindow;
    char* FFilled = FWindow;
    char FSavedByte = 0;
    bool FSourceEnded = false;
    std::int64_t FLinesBefore = 0;
};

} // namespace

std::int64_t PullThroughReaderRefills(TStream& source) { return TRefillWindow(source).PullThrough(); }
