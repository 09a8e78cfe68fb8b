#pragma once
// The growable byte buffer that the description text is laid out in, written through a pointer.

#include "paneldesc/core/Stream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A piece of text is written in three steps: Room(n) makes room for at most n bytes and returns where they go,
// the piece is stored through that pointer, and Commit(end) takes the bytes up to end. Room always leaves Slack
// bytes more than asked, so that the Put helpers below may store whole words past the end of a piece.
class TTextBuffer {
public:
    static constexpr std::size_t Slack = 64;

    // Room for capacity bytes to begin with: in memory of its own, or, given a target, in place behind the
    // target's content, so that the text needs no copy. The target then grows with the text, and keeps it only
    // when Settle is called; otherwise the buffer's end gives the target its old size back.
    explicit TTextBuffer(std::size_t capacity, TMemoryStream* target = nullptr);
    ~TTextBuffer();
    TTextBuffer(const TTextBuffer&) = delete;
    TTextBuffer& operator=(const TTextBuffer&) = delete;

    char* Room(std::size_t count) {
        if (static_cast<std::size_t>(FLimit - FEnd) < count + Slack) Grow(count + Slack);
        return FEnd;
    }
    void Commit(char* end) { FEnd = end; }
    void Append(std::string_view text);
    void Append(char c) { *Room(1) = c, ++FEnd; }

    char* Data() { return FStart; }
    std::size_t Size() const { return static_cast<std::size_t>(FEnd - FStart); }
    // Keeps the first size bytes.
    void Truncate(std::size_t size) { FEnd = FStart + size; }
    // Puts bytes in front of the text.
    void Prepend(std::string_view bytes);
    bool InPlace() const { return FTarget != nullptr; }
    // Ends the target at the end of the text, with its position there, as a write of the text would leave it.
    void Settle();

private:
    void Grow(std::size_t count);
    void Place(std::size_t capacity);

    TMemoryStream* FTarget = nullptr;
    std::int64_t FTargetStart = 0;
    std::unique_ptr<char[]> FMemory;
    char* FStart = nullptr;
    char* FEnd = nullptr;
    char* FLimit = nullptr;
};

inline void StoreWord(char* p, std::uint64_t word) { std::memcpy(p, &word, sizeof word); }

inline std::uint64_t LoadWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Stores count spaces; may store up to 15 more. The indentation of eight levels takes one store.
inline char* PutSpaces(char* p, std::size_t count) {
#if defined(__SSE2__)
    const __m128i spaces = _mm_set1_epi8(' ');
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), spaces);
    for (std::size_t i = 16; i < count; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), spaces);
#else
    constexpr std::uint64_t Spaces = 0x2020202020202020ull;
    for (std::size_t i = 0; i < count; i += 8) StoreWord(p + i, Spaces);
#endif
    return p + count;
}

// Stores a literal of at most 8 bytes; may store up to 8 bytes in all. The word is put together in a register,
// so that no load waits for the bytes just stored on the stack.
template <std::size_t N> char* PutLiteral(char* p, const char (&text)[N]) {
    static_assert(N - 1 <= 8);
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < N - 1; ++i) word |= std::uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
    StoreWord(p, word);
    return p + (N - 1);
}

// The high bit of each byte of word that is a control character (below 32, or 127), and of no other byte when
// none is; a borrow may mark a byte above a marked one too.
inline std::uint64_t ControlBytes(std::uint64_t word) {
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    const std::uint64_t below32 = (word - 32 * Ones) & ~word;
    const std::uint64_t deletes = word ^ (127 * Ones);
    return (((deletes - Ones) & ~deletes) | below32) & 0x8080808080808080ull;
}

// Whether any of the count bytes is a control character; reads nothing outside them.
inline bool HasControlByte(const char* bytes, std::size_t count) {
    if (count >= 8) {
        std::uint64_t found = 0;
        for (std::size_t i = 0; i + 8 < count; i += 8) found |= ControlBytes(LoadWord(bytes + i));
        return (found | ControlBytes(LoadWord(bytes + count - 8))) != 0;
    }
    if (count >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, bytes, 4);
        std::memcpy(&tail, bytes + count - 4, 4);
        return ControlBytes(head | std::uint64_t(tail) << 32) != 0;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (ControlBytes(static_cast<unsigned char>(bytes[i]) | 0x2020202020202000ull) != 0) return true;
    return false;
}

// The high bit set in each byte of word that is 127, or below 32 and not above a byte above 127; in a byte above
// a control character or above 127 it may be set too. With the word's own high bits, one test tells whether all
// of its bytes are ASCII and no control character.
inline std::uint64_t NameMarks(std::uint64_t word) {
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    return (word + Ones) | ((word - 32 * Ones) & ~word);
}

// Copies count bytes without calling out for short pieces; reads nothing outside the source and stores nothing
// outside the target. ORs the bytes and their NameMarks into bits, whose high bits then tell whether any byte is
// outside ASCII or a control character.
inline char* PutBytes(char* p, const char* source, std::size_t count, std::uint64_t& bits) {
    if (count >= 8) {
        std::size_t i = 0;
        for (; i + 8 < count; i += 8) {
            std::uint64_t word = LoadWord(source + i);
            bits |= word | NameMarks(word);
            StoreWord(p + i, word);
        }
        std::uint64_t last = LoadWord(source + count - 8);
        bits |= last | NameMarks(last);
        StoreWord(p + count - 8, last);
        return p + count;
    }
    if (count >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, source, 4);
        std::memcpy(&tail, source + count - 4, 4);
        const std::uint64_t both = head | std::uint64_t(tail) << 32;
        bits |= both | NameMarks(both);
        std::memcpy(p, &head, 4);
        std::memcpy(p + count - 4, &tail, 4);
        return p + count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t byte = static_cast<unsigned char>(source[i]);
        bits |= byte | NameMarks(byte | 0x2020202020202000ull);
        p[i] = source[i];
    }
    return p + count;
}

inline bool HasHighBit(std::uint64_t bits) { return (bits & 0x8080808080808080ull) != 0; }

// The readable bytes that must follow a name for PutPaddedName, and the bytes that it may store past its end.
constexpr std::size_t NameReadSlack = 16;

// Copies a name of count bytes, 16 at a time where the build has SSE2 and `vectors` asks for it, else as PutBytes
// does. Returns whether every byte is ASCII and no control character: only then is the name written as it stands
// without an exact look.
inline bool PutPaddedName(char* p, const char* source, std::size_t count, bool vectors) {
#if defined(__SSE2__)
    if (vectors) {
        // One more than a control character or a byte from 128 up is, as a signed byte, below 33.
        const auto marks = [](__m128i b) {
            return static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_set1_epi8(33), _mm_add_epi8(b, _mm_set1_epi8(1)))));
        };
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), b);
        if (count <= 16) [[likely]]
            return ((marks(b) << 16) << (16 - count)) == 0;
        unsigned found = marks(b);
        std::size_t i = 16;
        for (; i + 16 < count; i += 16) {
            b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), b);
            found |= marks(b);
        }
        b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), b);
        return (found | (marks(b) & ((1u << (count - i)) - 1))) == 0;
    }
#endif
    (void)vectors;
    std::uint64_t bits = 0;
    PutBytes(p, source, count, bits);
    return !HasHighBit(bits);
}
