// The string layout piece by piece: the quoted runs of UTF-8 strings copied a block at a time, each code taken
// on its own. Where the vectors cannot pack the pieces of a line together, this costs the fewest instructions.
#include "paneldesc/textwriter/PieceLayout.h"

#include "paneldesc/core/UnicodeChars.h"
#include "paneldesc/textwriter/ByteClasses.h"
#include "paneldesc/textwriter/StringLines.h"
#include "paneldesc/textwriter/UnitText.h"

#include <algorithm>
#include <bit>

namespace {
// A block of UTF-8 bytes laid out at once holds at most BlockBytes; BlockReach bytes from its start are read.
constexpr std::size_t BlockBytes = 32;
constexpr std::size_t BlockReach = 64;
// A block is laid out before it is checked, so an ill-formed one stores more than the units that it is given:
// each of its bytes may be a lead byte of four that puts a pair of codes, an apostrophe may open the block, and
// the copy behind the last code reaches an apostrophe and a block further.
constexpr std::size_t MaxBlockStore = BlockBytes * 2 * MaxUnitText + 1 + 1 + BlockBytes;
// The room that each line is given: its whole text, or a block begun with two units of the line left, after at
// most MaxUnitText characters for each unit before it.
constexpr std::size_t LineRoom = std::max(MaxLineText, (UnitsPerLine - 2) * MaxUnitText + MaxBlockStore);

inline char* PutText(char* p, TUnitText text) {
    StoreWord(p, text);
    return p + TextLength(text);
}

// The line being written: where its text goes, how many units it still takes, and whether a run between
// apostrophes is open. Runs are closed only where a code follows, the line breaks or the string ends, so a run may
// be laid out in several steps.
struct TLine {
    char* P;
    std::size_t Budget;
    bool InQuote;
};

inline char* CloseQuote(const TLine& line) {
    *line.P = '\'';
    return line.P + line.InQuote;
}

// Units given by Load(i), i from 0 to count, one table look-up each and no branch on their kind.
template <typename Load> void LayoutLoadedUnits(TTextBuffer& out, std::size_t count, int level, Load load) {
    const TUnitText* texts = UnitTexts();
    TStringLines lines(out, level, LineRoom);
    TLine line{lines.Line(), UnitsPerLine, false};
    std::size_t i = 0;
    for (;;) {
        const std::size_t n = std::min(count - i, line.Budget);
        char* p = line.P;
        bool inQuote = line.InQuote;
        for (const std::size_t last = i + n; i < last; ++i) {
            TUnitText text = texts[load(i)];
            bool quoted = TextIsQuoted(text);
            *p = '\'';
            p += quoted != inQuote;
            inQuote = quoted;
            p = PutText(p, text);
        }
        line = {p, line.Budget - n, inQuote};
        if (i == count) break;
        lines.Break(CloseQuote(line));
        line = {lines.Line(), UnitsPerLine, false};
    }
    lines.Finish(CloseQuote(line));
}

// The exact layout, piece by piece, of the UTF-8 bytes from s up to stop or the line's end (a character that
// begins before stop is taken whole). The second unit of a surrogate pair that no longer fits the line is left in
// pending.
const unsigned char* LayoutPieces(TLine& line, const unsigned char* s, const unsigned char* stop,
                                  const unsigned char* end, unsigned& pending, const TUnitText* texts) {
    char* p = line.P;
    std::size_t budget = line.Budget;
    bool inQuote = line.InQuote;
    while (budget != 0 && s < stop) {
        unsigned b = *s;
        if (IsQuotable(b)) {
            const std::size_t limit = std::min<std::size_t>(budget, static_cast<std::size_t>(stop - s));
            *p = '\'';
            p += !inQuote;
            inQuote = true;
            std::size_t n = 0;
            do {
                p[n] = static_cast<char>(s[n]);
                ++n;
            } while (n < limit && IsQuotable(s[n]));
            p += n;
            s += n;
            budget -= n;
            continue;
        }
        *p = '\'';
        p += inQuote;
        inQuote = false;
        const TUtf8Step step = DecodeUtf8(s, end);
        char32_t c = step.Value;
        s += step.Length;
        --budget;
        if (c < 0x10000) {
            p = PutText(p, texts[c]);
            continue;
        }
        p = PutText(p, texts[HighSurrogateOf(c)]);
        const unsigned low = LowSurrogateOf(c);
        if (budget == 0) {
            pending = low;
            break;
        }
        p = PutText(p, texts[low]);
        --budget;
    }
    line = {p, budget, inQuote};
    return s;
}

// The lowest count bits, all 64 from count 64 up; without a branch.
inline std::uint64_t LowBits(std::size_t count) {
    return count >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1;
}

// n, or 0 where the condition does not hold; without a branch.
inline std::size_t When(bool condition, std::size_t n) { return n & (0 - static_cast<std::size_t>(condition)); }

inline void CopyBlock(char* p, const unsigned char* s) { std::memcpy(p, s, BlockBytes); }

// What the text of one character took: the units beyond the first (1 for a surrogate pair), the bytes it covers
// and its length, as its lead byte claims them (one byte for a byte that begins no character).
struct TCharacterStep {
    std::uint32_t Extra;
    std::uint32_t Covered;
    std::uint32_t Length;
};

// Stores the text of the character at s, of which four bytes are readable, and clears wellFormed for a sequence
// that is ill-formed. That one gives one unit of at most six characters, whatever its value, so that it takes no
// more room than the layout of its bytes allows for.
inline TCharacterStep PutCharacter(char*& p, const unsigned char* s, bool& wellFormed, const TUnitText* texts) {
    const std::uint32_t word = LoadUtf8Word(s);
    const TUtf8Lead& lead = Utf8Leads[word & 0xFF];
    if (lead.Length != 4) [[likely]] {
        const std::uint32_t value = ShortUtf8Value(lead, word);
        wellFormed &= IsContinued(lead, word);
        p = PutText(p, texts[value & 0xFFFF]);
        return {0, lead.Covered, lead.Length};
    }
    const std::uint32_t value = LongUtf8Value(word);
    wellFormed &= IsWellFormedUtf8Word(lead, word, value);
    // An ill-formed value is brought into the planes beyond the first, so that its halves still index the table.
    const std::uint32_t c = 0x10000 + ((value - 0x10000) & 0xFFFFF);
    p = PutText(p, texts[HighSurrogateOf(c)]);
    p = PutText(p, texts[LowSurrogateOf(c)]);
    return {1, lead.Covered, lead.Length};
}

// Lays out the first `count` bytes at s when they are well-formed UTF-8, all at once, the codes found from the
// classes of the bytes: each code takes the quoted run before it along, and only a character of four bytes takes a
// branch of its own. Returns the bytes taken (more than count when the last character goes on), or 0 for bytes that
// the exact layout must take. `left` bytes remain in the string and BlockReach are readable; count must be 1 to
// BlockBytes, at most left, and below the line's budget, which a surrogate pair at the end then still fits.
std::size_t LayoutBlock(TLine& line, const unsigned char* s, std::size_t count, std::size_t left,
                        const TUnitText* texts) {
    const TByteClasses classes = ClassifyBytes(s);
    const std::uint64_t inBlock = LowBits(count);
    const std::uint64_t continuation = classes.Continuation & inBlock;
    std::uint64_t codes = ~(classes.Quotable | classes.Continuation) & inBlock;
    char* p = line.P;
    const bool inQuote = line.InQuote;
    if (codes == 0) {
        if (continuation != 0) return 0;
        *p = '\'';
        p += !inQuote;
        CopyBlock(p, s);
        line = {p + count, line.Budget - count, true};
        return count;
    }
    // The run before the first code goes on from the open one, if there is one.
    std::size_t i = static_cast<std::size_t>(std::countr_zero(codes));
    codes &= codes - 1;
    *p = '\'';
    p += (i != 0) & !inQuote;
    CopyBlock(p, s);
    p += i;
    *p = '\'';
    p += (i != 0) | inQuote;
    bool wellFormed = true;
    TCharacterStep step = PutCharacter(p, s + i, wellFormed, texts);
    std::uint64_t covered = std::uint64_t(step.Covered) << i;
    std::size_t units = i + 1 + step.Extra;
    std::size_t next = i + step.Length;
    while (codes != 0) {
        i = static_cast<std::size_t>(std::countr_zero(codes));
        codes &= codes - 1;
        // An ill-formed sequence may claim bytes up to three past the next code; the run then begins at the code.
        next = std::min(next, i);
        const std::size_t run = i - next;
        p[0] = '\'';
        CopyBlock(p + 1, s + next);
        p[run + 1] = '\'';
        p += When(run != 0, run + 2);
        step = PutCharacter(p, s + i, wellFormed, texts);
        covered |= std::uint64_t(step.Covered) << i;
        units += run + 1 + step.Extra;
        next = i + step.Length;
    }
    // Each continuation byte belongs to the character before it, and the last character ends within the string.
    if (!wellFormed || (continuation & ~covered) != 0 || next > left) return 0;
    const std::size_t taken = std::max(next, count);
    const std::size_t run = taken - next;
    *p = '\'';
    CopyBlock(p + 1, s + std::min(next, count));
    p += When(run != 0, run + 1);
    line = {p, line.Budget - units - run, run != 0};
    return taken;
}

// Lays out the UTF-8 (or ASCII) bytes from s to end, which StringReadSlack readable bytes follow.
void LayoutUtf8Bytes(TTextBuffer& out, const unsigned char* s, const unsigned char* end, int level) {
    static_assert(BlockReach <= StringReadSlack + 1);
    const TUnitText* texts = UnitTexts();
    TStringLines lines(out, level, LineRoom);
    TLine line{lines.Line(), UnitsPerLine, false};
    unsigned pending = 0;
    for (;;) {
        if (line.Budget == 0 && (s < end || pending != 0)) {
            lines.Break(CloseQuote(line));
            line = {lines.Line(), UnitsPerLine, false};
            if (pending != 0) {
                line.P = PutText(line.P, texts[pending]);
                --line.Budget;
                pending = 0;
            }
        }
        if (s == end) break;
        const std::size_t left = static_cast<std::size_t>(end - s);
        if (line.Budget >= 2) {
            const std::size_t count = std::min({BlockBytes, line.Budget - 1, left});
            if (std::size_t taken = LayoutBlock(line, s, count, left, texts)) {
                s += taken;
                continue;
            }
        }
        s = LayoutPieces(line, s, s + std::min(left, BlockBytes), end, pending, texts);
    }
    lines.Finish(CloseQuote(line));
}
} // namespace

void LayoutUtf8Pieces(TTextBuffer& out, const unsigned char* s, const unsigned char* end, int level) {
    LayoutUtf8Bytes(out, s, end, level);
}

void LayoutUnitPieces(TTextBuffer& out, const char16_t* units, std::size_t count, int level) {
    LayoutLoadedUnits(out, count, level, [units](std::size_t i) {
        char16_t unit;
        std::memcpy(&unit, units + i, sizeof unit);
        return unsigned(unit);
    });
}
