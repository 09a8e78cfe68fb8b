#include "paneldesc/textreader/TextTokenizer.h"

#include "StringBlocks.h"
#include "UnitBytes.h"
#include "Utf8Blocks.h"

#include "paneldesc/numbers/EightDigits.h"
#include "paneldesc/textreader/JoinedText.h"
#include "paneldesc/textreader/WindowBlocks.h"

#include "paneldesc/core/AnsiCodePage.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/core/Unicode.h"
#include "paneldesc/core/VectorLevel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

enum TCharClass : std::uint8_t {
    ccOther,
    ccEnd,
    ccBlank,
    ccLetter,
    ccDigit,
    ccMinus,
    ccDollar,
    ccString,
    ccHigh,
};

constexpr std::array<std::uint8_t, 256> MakeClasses() {
    std::array<std::uint8_t, 256> classes{};
    classes[0] = ccEnd;
    for (int c = 1; c <= 32; ++c) classes[c] = ccBlank;
    for (int c = 'A'; c <= 'Z'; ++c) classes[c] = classes[c + 32] = ccLetter;
    classes['_'] = ccLetter;
    for (int c = '0'; c <= '9'; ++c) classes[c] = ccDigit;
    classes['-'] = ccMinus;
    classes['$'] = ccDollar;
    classes['\''] = classes['#'] = ccString;
    for (int c = 128; c < 256; ++c) classes[c] = ccHigh;
    return classes;
}

// Flags per byte, so that each run is one table lookup per byte.
enum TCharFlag : std::uint8_t {
    cfIdentifier = 1,
    cfDigit = 2,
    cfHexDigit = 4,
    cfFloatRun = 8,
    cfSuffix = 16,
    // Ends a quoted piece: the apostrophe, a line end or the end of the window.
    cfQuoteStop = 32,
};

constexpr std::array<std::uint8_t, 256> MakeFlags() {
    std::array<std::uint8_t, 256> flags{};
    for (int c = 'A'; c <= 'Z'; ++c) flags[c] = flags[c + 32] = cfIdentifier;
    flags['_'] = cfIdentifier;
    for (int c = '0'; c <= '9'; ++c) flags[c] = cfIdentifier | cfDigit | cfHexDigit | cfFloatRun;
    for (int c = 'A'; c <= 'F'; ++c) flags[c] |= cfHexDigit, flags[c + 32] |= cfHexDigit;
    for (char c : {'+', '-', '.', 'E', 'e'}) flags[static_cast<unsigned char>(c)] |= cfFloatRun;
    for (char c : {'C', 'c', 'D', 'd', 'F', 'f', 'S', 's'}) flags[static_cast<unsigned char>(c)] |= cfSuffix;
    for (char c : {'\'', '\n', '\r', '\0'}) flags[static_cast<unsigned char>(c)] |= cfQuoteStop;
    return flags;
}

constexpr auto Classes = MakeClasses();
constexpr auto Flags = MakeFlags();

inline std::uint8_t ByteOf(const char* p) { return static_cast<std::uint8_t>(*p); }
inline bool HasFlag(const char* p, std::uint8_t flag) { return (Flags[ByteOf(p)] & flag) != 0; }
#if !defined(__SSE2__)
inline bool IsStop(std::uint8_t c) { return (Flags[c] & cfQuoteStop) != 0; }
#endif

#if defined(__SSE2__)
// Sixteen bytes at a time. The window's closing 0 ends every run, and the bytes read behind it lie in the window's
// padding; a run that reaches them is never taken.
inline __m128i Load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i Set16(int c) { return _mm_set1_epi8(static_cast<char>(c)); }
inline void Store16(char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// A 16-bit mask of the bytes that end a quoted run: the apostrophe, a line end, the window's closing 0.
inline unsigned QuoteStopMask(__m128i v) {
    __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, Set16('\'')), _mm_cmpeq_epi8(v, Set16('\n'))),
                                 _mm_or_si128(_mm_cmpeq_epi8(v, Set16('\r')), _mm_cmpeq_epi8(v, _mm_setzero_si128())));
    return static_cast<unsigned>(_mm_movemask_epi8(stops));
}

// The bytes that are decimal digits, all bits set: a signed compare on the shifted range.
inline __m128i DigitBytes(__m128i v) { return _mm_cmplt_epi8(_mm_add_epi8(v, Set16(0x80 - '0')), Set16(0x80 + 10)); }

// A 16-bit mask of the bytes that are ASCII letters, digits or "_": signed compares on shifted ranges.
inline unsigned IdentifierMask(__m128i v) {
    __m128i letter = _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(v, Set16(0x20)), Set16(0x80 - 'a')), Set16(0x80 + 26));
    __m128i digit = DigitBytes(v);
    __m128i underscore = _mm_cmpeq_epi8(v, Set16('_'));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), underscore)));
}
#endif

// The first byte at or behind p that cannot go on with a floating number: no digit, sign, point or exponent letter.
inline const char* FloatRunEnd(const char* p) {
#if defined(__SSE2__)
    for (;;) {
        __m128i v = Load16(p);
        __m128i digit = DigitBytes(v);
        __m128i signOrPoint = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, Set16('.')), _mm_cmpeq_epi8(v, Set16('+'))),
                                           _mm_cmpeq_epi8(v, Set16('-')));
        // Either case of the exponent letter: only "E" and "e" give "e" with the 0x20 bit set.
        __m128i exponent = _mm_cmpeq_epi8(_mm_or_si128(v, Set16(0x20)), Set16('e'));
        unsigned stop =
            ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(digit, signOrPoint), exponent))) &
            0xFFFF;
        if (stop != 0) return p + std::countr_zero(stop);
        p += 16;
    }
#else
    while (HasFlag(p, cfFloatRun)) ++p;
    return p;
#endif
}

// The length of the non-ASCII character at p when the reader's identifier rule takes it there (as the first one
// or a later one), else 0. The four bytes read lie in the window or its padding; the window's 0 behind the usable
// part is no continuation byte, so no character is taken across it.
int NonAsciiIdentifierChar(const char* p, bool first) {
    const TScalar scalar = DecodeUtf8Word(reinterpret_cast<const unsigned char*>(p));
    if (scalar.Length == 0) return 0;
    const bool taken = first ? IsReaderIdentifierStart(scalar.Value) : IsReaderIdentifierPart(scalar.Value);
    return taken ? static_cast<int>(scalar.Length) : 0;
}

// The value of a hexadecimal digit, or -1.
constexpr std::array<std::int8_t, 256> MakeHexValues() {
    std::array<std::int8_t, 256> values{};
    for (auto& value : values) value = -1;
    for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<std::int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) values[c] = values[c + 32] = static_cast<std::int8_t>(c - 'A' + 10);
    return values;
}

constexpr auto HexValues = MakeHexValues();

inline int HexValue(std::uint8_t c) { return HexValues[c]; }

// How many of the eight bytes at p are decimal digits before the first that is none, and their value. The eight
// bytes lie in the window or its padding.
inline int ScanLeadingDigits(const char* p, std::uint32_t& value) {
    const std::uint64_t word = LoadTextWord(p);
    int count = LeadingDigits(word);
    value = count == 0 ? 0 : static_cast<std::uint32_t>(DigitsValue(word, count));
    return count;
}

#if defined(__SSE2__)
// The value of each of sixteen hexadecimal digits, and a mask of the bytes that are none.
inline __m128i HexNibbles(__m128i v, unsigned& notHex) {
    __m128i digit = _mm_add_epi8(v, Set16(0x80 - '0'));
    __m128i isDigit = _mm_cmplt_epi8(digit, Set16(0x80 + 10));
    __m128i letter = _mm_add_epi8(_mm_or_si128(v, Set16(0x20)), Set16(0x80 - 'a'));
    __m128i isLetter = _mm_cmplt_epi8(letter, Set16(0x80 + 6));
    notHex = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter))) & 0xFFFF;
    __m128i digitValue = _mm_and_si128(isDigit, _mm_sub_epi8(digit, Set16(0x80)));
    __m128i letterValue = _mm_and_si128(isLetter, _mm_add_epi8(letter, Set16(10 - 0x80)));
    return _mm_or_si128(digitValue, letterValue);
}
#endif

// The end of the sixteen-byte blocks of hexadecimal digits at p; the rest is looked at a pair at a time.
inline const char* HexRunEnd(const char* p) {
#if defined(__SSE2__)
    for (unsigned notHex = 0;; p += 16) {
        HexNibbles(Load16(p), notHex);
        if (notHex != 0) return p;
    }
#else
    return p;
#endif
}

// The bytes of the hexadecimal pairs from p to end (all digits, an even count) at out.
inline void DecodeHexPairs(const char* p, const char* end, char* out) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16, out += 8) {
        unsigned notHex;
        __m128i nibbles = HexNibbles(Load16(p), notHex);
        // Each 16-bit lane holds a pair, its first digit in the low byte.
        __m128i pairs =
            _mm_or_si128(_mm_slli_epi16(_mm_and_si128(nibbles, _mm_set1_epi16(0x00FF)), 4), _mm_srli_epi16(nibbles, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairs, pairs));
    }
#endif
    for (; p != end; p += 2) *out++ = static_cast<char>(HexValue(ByteOf(p)) * 16 + HexValue(ByteOf(p + 1)));
}

} // namespace

TTextTokenizer::TTextTokenizer(TStream& source) : FSource(source) {
    static_assert(WindowPadding >= StringBlockReadAhead);
    const TVectorLevel level = ActiveVectorLevel();
    FStringDecoder = StringBlockDecoderFor(level);
    FUtf8Check = Utf8CheckerFor(level);
    FWindowKernels = WindowKernelsFor(level);
    FPos = FEnd = FFilled = FWindow;
    FTokenStart = FTokenEnd = FWindow;
    FillWindow();
    auto byte = [&](int i) { return FFilled - FWindow > i ? ByteOf(FWindow + i) : -1; };
    // A UTF-16 mark is reported before an over-long first line.
    if ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))
        Error(Messages::SAnsiUTF8Expected);
    SetUsableEnd();
    // Without the mark the text is in the ANSI code page, where bytes above 127 never belong to an identifier,
    // whatever the code page is.
    if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        FUtf8 = true;
        FPos += 3;
    }
    Next();
}

// Moves the unread rest (an incomplete line) to the front and fills the window from the source, classifying the
// bytes as they come; a byte 0 ends the text. The rest holds no line feed: those of the part read give the lines.
void TTextTokenizer::FillWindow() {
    FLinesBefore += FWindowKernels.CountBelow(FMasks.LineFeed, static_cast<std::size_t>(FPos - FWindow));
    std::size_t rest = static_cast<std::size_t>(FFilled - FEnd);
    if (rest != 0) {
        *FEnd = FSavedByte;
        std::memmove(FWindow, FEnd, rest);
    }
    FPos = FWindow;
    FFilled = FWindow + rest;
    char* full = FWindow + WindowSize;
    // The bytes from the front whose blocks have been classified.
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
    // A rest that no read has followed.
    if (classified < filled) FWindowKernels.Classify(FWindow, classified / 64, (filled + 63) / 64, FMasks);
    FEnd = FFilled;
    MarkUsableEnd();
}

// Classifies the blocks from the first one not classified yet to the end of the count bytes read at begin, and
// returns the first byte 0 among those bytes, or nullptr.
char* TTextTokenizer::ClassifyRead(char* begin, std::size_t count, std::size_t& classified) {
    const std::size_t from = static_cast<std::size_t>(begin - FWindow);
    const std::size_t to = from + count;
    FWindowKernels.Classify(FWindow, classified / 64, (to + 63) / 64, FMasks);
    classified = to;
    for (std::size_t w = from / 64; w <= (to - 1) / 64; ++w) {
        std::uint64_t zeros = FMasks.Zero[w];
        if (w == from / 64) zeros &= ~std::uint64_t{0} << (from & 63);
        if (zeros == 0) continue;
        const std::size_t at = 64 * w + static_cast<std::size_t>(std::countr_zero(zeros));
        return at < to ? FWindow + at : nullptr;
    }
    return nullptr;
}

// A 0 stands at the end of the usable part, which ends every scan.
void TTextTokenizer::MarkUsableEnd() {
    *FEnd = 0;
    const std::size_t at = static_cast<std::size_t>(FEnd - FWindow);
    const std::uint64_t bit = std::uint64_t{1} << (at & 63);
    FMasks.NotBlank[at / 64] |= bit;
    FMasks.NotIdentifier[at / 64] |= bit;
    FMasks.LineFeed[at / 64] &= ~bit;
    FMasks.Zero[at / 64] |= bit;
}

// The usable part ends behind the last line feed of a full window; the rest waits for the next fill.
void TTextTokenizer::SetUsableEnd() {
    if (FSourceEnded) return;
    const std::size_t filled = static_cast<std::size_t>(FFilled - FWindow);
    std::size_t w = filled / 64;
    std::uint64_t lineFeeds = FMasks.LineFeed[w] & ((std::uint64_t{1} << (filled & 63)) - 1);
    while (lineFeeds == 0 && w != 0) lineFeeds = FMasks.LineFeed[--w];
    if (lineFeeds == 0) Error(Messages::SLineTooLong);
    FEnd = FWindow + 64 * w + static_cast<std::size_t>(64 - std::countl_zero(lineFeeds));
    FSavedByte = *FEnd;
    MarkUsableEnd();
}

// Called at the end of the usable part: makes the next lines usable. False at the end of the text.
bool TTextTokenizer::Refill() {
    if (FEnd == FFilled && FSourceEnded) return false;
    FillWindow();
    SetUsableEnd();
    return FPos != FEnd;
}

// The line feeds before FPos are counted only here, when a line is asked for.
std::int64_t TTextTokenizer::Line() const {
    return 1 + FLinesBefore + MaskBitsBelow(FMasks.LineFeed, static_cast<std::size_t>(FPos - FWindow));
}

void TTextTokenizer::Error(std::string_view message) const {
    throw EParserError(Format(Messages::SParseError, {message, Line()}));
}

// The first byte at or behind p that is no blank (1 to 32); a 0 ends the usable part.
inline const char* TTextTokenizer::BlanksEnd(const char* p) const {
    return FWindow + NextMaskBit(FMasks.NotBlank, static_cast<std::size_t>(p - FWindow));
}

// The first byte at or behind p that is no ASCII letter, digit or "_".
inline const char* TTextTokenizer::AsciiIdentifierEnd(const char* p) const {
    return FWindow + NextMaskBit(FMasks.NotIdentifier, static_cast<std::size_t>(p - FWindow));
}

inline void TTextTokenizer::SkipBlanks() {
    for (;;) {
        FPos = BlanksEnd(FPos);
        // A 0 stands only at the end of the usable part.
        if (*FPos != 0 || !Refill()) return;
    }
}

bool TTextTokenizer::StartsIdentifier(const char* p) const {
    if (Classes[ByteOf(p)] == ccLetter) return true;
    return FUtf8 && ByteOf(p) >= 0x80 && NonAsciiIdentifierChar(p, true) != 0;
}

// The end of the identifier whose first character has been taken already, p standing behind it.
const char* TTextTokenizer::IdentifierEnd(const char* p) const {
    for (;;) {
        p = AsciiIdentifierEnd(p);
        if (!FUtf8 || ByteOf(p) < 0x80) return p;
        int length = NonAsciiIdentifierChar(p, false);
        if (length == 0) return p;
        p += length;
    }
}

// Every call here is the last thing done, so that the common tokens need no registers saved.
[[gnu::always_inline]] inline const char* TTextTokenizer::ScanToken() {
    FTokenStart = FPos;
    const std::uint8_t charClass = Classes[ByteOf(FPos)];
    // Identifiers and symbols are most tokens: they are tested before the values and the rest.
    if (charClass == ccLetter) {
        FKind = TTokenKind::tkIdentifier;
        // ASCII identifiers are scanned here; the rest of a non-ASCII one out of line.
        const char* end = AsciiIdentifierEnd(FPos + 1);
        if (ByteOf(end) >= 0x80) [[unlikely]]
            return ScanIdentifierRest(end);
        return FTokenEnd = FPos = end;
    }
    if (charClass == ccOther) {
        FKind = TTokenKind::tkSymbol;
        return FTokenEnd = ++FPos;
    }
    if (charClass == ccString) return ScanString();
    if (charClass == ccDigit || charClass == ccMinus) return ScanNumber(FPos);
    return ScanRareToken(charClass);
}

const char* TTextTokenizer::ScanIdentifierRest(const char* p) { return FTokenEnd = FPos = IdentifierEnd(p); }

// The end of the text, a hexadecimal number, a byte from 128 on, any other byte.
const char* TTextTokenizer::ScanRareToken(std::uint8_t charClass) {
    switch (charClass) {
    case ccEnd: FKind = TTokenKind::tkEndOfText; return FTokenEnd = FPos;
    case ccDollar: {
        FKind = TTokenKind::tkInteger;
        FSmallInteger = false;
        const char* p = FPos + 1;
        while (HasFlag(p, cfHexDigit)) ++p;
        FPos = p;
        break;
    }
    case ccHigh:
        if (FUtf8) {
            int length = NonAsciiIdentifierChar(FPos, true);
            if (length != 0) {
                FKind = TTokenKind::tkIdentifier;
                FPos = IdentifierEnd(FPos + length);
                break;
            }
        }
        [[fallthrough]];
    default:
        // Any other byte is a token by itself, also a byte that begins no UTF-8 character.
        FKind = TTokenKind::tkSymbol;
        ++FPos;
        break;
    }
    return FTokenEnd = FPos;
}

// The blanks passed and the token's first byte found by the masks; an ASCII identifier, mostly a name behind a
// line end, is taken here, the rest by the full scan. Both masks are read from the same byte on, so that neither
// load waits for the other.
const char* TTextTokenizer::NextFrom(const char* place) {
    const std::size_t pos = static_cast<std::size_t>(place - FWindow);
    const std::uint64_t notBlank = MaskBitsFrom(FMasks.NotBlank, pos);
    const std::uint64_t notIdentifier = MaskBitsFrom(FMasks.NotIdentifier, pos);
    const int skip = std::countr_zero(notBlank);
    const char* start = notBlank != 0 ? place + skip : BlanksEnd(place);
    if (Classes[ByteOf(start)] == ccLetter) {
        // The identifier's end among the bits read, else further on. Two shifts, as skip may be 63.
        const std::uint64_t ends = notBlank != 0 ? notIdentifier >> skip >> 1 : 0;
        const char* end = ends != 0 ? start + 1 + std::countr_zero(ends) : AsciiIdentifierEnd(start + 1);
        FKind = TTokenKind::tkIdentifier;
        FTokenStart = start;
        // A byte from 128 on may go on with the identifier.
        if (ByteOf(end) >= 0x80) [[unlikely]]
            return ScanIdentifierRest(end);
        return FTokenEnd = FPos = end;
    }
    FPos = start;
    // A 0 stands only at the end of the usable part.
    if (*start == 0) [[unlikely]]
        return NextBehindWindow();
    return ScanToken();
}

// At the end of the usable part: the next lines are read, then the token scanned.
const char* TTextTokenizer::NextBehindWindow() {
    SkipBlanks();
    return ScanToken();
}

// The same scan as Next, in a place of its own: where a value begins, the kinds of token alternate in another way
// than where a name begins, and each place keeps its own branch history.
const char* TTextTokenizer::NextValueFrom(const char* p) {
    // Mostly one space stands between "=" and the value.
    if (p[0] == ' ' && ByteOf(p + 1) > ' ') {
        ++p;
    } else if (ByteOf(p) <= ' ') {
        p = BlanksEnd(p);
        if (*p == 0) [[unlikely]] {
            FPos = p;
            return NextBehindWindow();
        }
    }
    FPos = p;
    return ScanToken();
}

const char* TTextTokenizer::NextValueAt(const char* place) {
    FPos = place;
    return ScanToken();
}

// Behind a number's digits: where a floating number goes on, scans it and returns false; else the token is an
// integer that ends here.
inline bool TTextTokenizer::EndInteger(const char* end) {
    if (HasFlag(end, cfFloatRun | cfSuffix)) {
        ScanFloat();
        return false;
    }
    FKind = TTokenKind::tkInteger;
    FTokenEnd = end;
    FPos = end;
    return true;
}

const char* TTextTokenizer::ScanNumber(const char* start) {
    // The "-" is told from the first byte of the digits' load, so that the load need not wait for it; behind a
    // "-" the word holds seven of the token's bytes.
    const std::uint64_t first = LoadTextWord(start);
    // Arithmetic on the sign's count, which the compiler would otherwise turn into a branch.
    const int minus = int((first & 0xFF) == '-');
    const bool negative = minus != 0;
    const std::uint64_t word = first >> (8 * minus);
    const char* digits = start + minus;
    const int count = LeadingDigits(word);
    if (count == 8 - minus) [[unlikely]]
        return ScanLongNumber(digits, count, negative);
    const char* end = digits + count;
    if (!EndInteger(end)) return FPos;
    // A "-" alone has no value.
    FSmallInteger = count != 0;
    if (count == 0) return end;
    const std::uint64_t value = DigitsValue(word, count);
    FIntegerValue = static_cast<std::int64_t>(negative ? 0 - value : value);
    return end;
}

// A number whose first count bytes behind any "-", all that one load held, are digits.
const char* TTextTokenizer::ScanLongNumber(const char* digits, int count, bool negative) {
    const char* p = digits + count;
    while (HasFlag(p, cfDigit)) ++p;
    if (!EndInteger(p)) return FPos;
    // Only a small integer's value is taken here.
    FSmallInteger = p - digits <= 18;
    if (!FSmallInteger) return p;
    std::uint64_t value = 0;
    for (const char* q = digits; q != p; ++q) value = value * 10 + static_cast<std::uint64_t>(*q - '0');
    FIntegerValue = static_cast<std::int64_t>(negative ? 0 - value : value);
    return p;
}

// A floating number: from its first byte, every byte that may go on with one, and a suffix letter. Its digits
// are read as they are passed; a text in no notation of a number is passed as such, for the conversion to report.
void TTextTokenizer::ScanFloat() {
    FKind = TTokenKind::tkFloat;
    FSmallInteger = false;
    // The window's closing 0 ends every number, and its padding holds the bytes read behind that.
    const char* end = ScanPaddedDecimal(FPos, FFloat);
    FFloatRead = end != nullptr && !HasFlag(end, cfFloatRun);
    if (!FFloatRead) end = FloatRunEnd(FPos + 1);
    FTokenEnd = end;
    FSuffix = HasFlag(end, cfSuffix) ? *end++ : 0;
    FPos = end;
}

bool TTextTokenizer::AppendDottedPart(std::string& name) {
    if (*FPos != '.') return false;
    const char* start = FPos + 1;
    if (!StartsIdentifier(start)) Error(Messages::SIdentifierExpected);
    int first = Classes[ByteOf(start)] == ccLetter ? 1 : NonAsciiIdentifierChar(start, true);
    const char* end = IdentifierEnd(start + first);
    name += '.';
    name.append(start, static_cast<std::size_t>(end - start));
    FPos = end;
    return true;
}

void TTextTokenizer::ReadBinary(std::string& bytes) {
    for (;;) {
        SkipBlanks();
        // A run of whole pairs is collected at once; the window's closing 0 ends any run.
        const char* p = HexRunEnd(FPos);
        while (HexValue(ByteOf(p)) >= 0 && HexValue(ByteOf(p + 1)) >= 0) p += 2;
        if (p != FPos) {
            std::size_t start = bytes.size();
            bytes.resize(start + static_cast<std::size_t>(p - FPos) / 2);
            DecodeHexPairs(FPos, p, bytes.data() + start);
            FPos = p;
            continue;
        }
        std::uint8_t c = ByteOf(FPos);
        if (c == '}') {
            ++FPos;
            Next();
            return;
        }
        int high = HexValue(c);
        // The first digit is no byte 0, so the second is at most the window's closing 0.
        int low = high < 0 ? -1 : HexValue(ByteOf(FPos + 1));
        if (low < 0) Error(Messages::SInvalidBinary);
        bytes += static_cast<char>(high * 16 + low);
        FPos += 2;
    }
}

// A string token: pieces quoted with apostrophes and "#" codes, with nothing between them.
const char* TTextTokenizer::ScanString() {
    FKind = TTokenKind::tkString;
    if (!FAppendString) {
        FTextSize = 0;
        FStringUnits = 0;
        FStringSurrogates = false;
    }
    // The token lies before the end of the usable part.
    static_assert(StringBlockRoom + RunPadding >= Utf8CheckRoom);
    char* start = TextRoom(2 * static_cast<std::size_t>(FEnd - FPos) + RunPadding + StringBlockRoom);
    if (ScanShortQuotedString(start)) return FPos;
    const TStringBlocks blocks = FStringDecoder(FPos, start);
    if (blocks.Unclosed) Error(Messages::SInvalidString);
    // Quoted bytes from 128 on beside a code of 128 or more stand for the characters of their numbers: those
    // tokens, and codes of eight digits or more, are taken piece by piece.
    if (blocks.End == nullptr || (blocks.WideCode && blocks.HighQuoted)) {
        ScanStringPieces(start);
        return FPos;
    }
    const std::size_t count = static_cast<std::size_t>(blocks.Out - start);
    FPos = FTokenEnd = blocks.End;
    if (blocks.HighQuoted) {
        DecodeNarrowString(start, count, false);
        return FPos;
    }
    FTextSize += count;
    FStringUnits += blocks.Units;
    FStringSurrogates |= blocks.LoneSurrogates != 0;
    return FPos;
}

// Most strings of a description are a short quoted piece of ASCII by itself: taken from one load of 16 bytes.
inline bool TTextTokenizer::ScanShortQuotedString(char* start) {
#if defined(__SSE2__)
    if (*FPos != '\'') return false;
    const __m128i v = Load16(FPos + 1);
    const unsigned stops = QuoteStopMask(v);
    if (stops == 0) return false;
    const int n = std::countr_zero(stops);
    const char* end = FPos + 1 + n;
    // The piece must close here, hold no byte from 128 on, and no piece or code go on behind it.
    if (*end != '\'' || (static_cast<unsigned>(_mm_movemask_epi8(v)) & ((1u << n) - 1)) != 0 || end[1] == '\'' ||
        end[1] == '#')
        return false;
    Store16(start, v);
    FTextSize += static_cast<std::size_t>(n);
    FStringUnits += static_cast<std::size_t>(n);
    FPos = FTokenEnd = end + 1;
    return true;
#else
    (void)start;
    return false;
#endif
}

void TTextTokenizer::ScanStringPieces(char* start) {
    // Quoted bytes below 128 and codes give the same characters either way: the token is taken as wide text, and
    // taken anew only when a byte from 128 on stands between apostrophes before any code of 128 or more.
    const char* end = ScanWidePieces(FPos, start, 0, true);
    FPos = FTokenEnd = end != nullptr ? end : ScanNarrowPieces(FPos, start);
}

char* TTextTokenizer::TextRoom(std::size_t count) {
    if (FTextCapacity - FTextSize < count) {
        std::size_t capacity = std::max(2 * FTextCapacity, FTextSize + count);
        std::unique_ptr<char[]> text(new char[capacity]);
        if (FTextSize != 0) std::memcpy(text.get(), FText.get(), FTextSize);
        FText = std::move(text);
        FTextCapacity = capacity;
    }
    return FText.get() + FTextSize;
}

bool TTextTokenizer::SkipPlus() {
    if (ByteOf(FPos) <= ' ') SkipBlanks();
    if (*FPos != '+') return false;
    ++FPos;
    return true;
}

void TTextTokenizer::NextStringPiece() {
    FAppendString = true;
    // A string piece is due, not a name: the scan for a name ahead is passed over.
    if (ByteOf(FPos) <= ' ') SkipBlanks();
    ScanToken();
    FAppendString = false;
}

namespace {

// Copies the quoted run at p to out as bytes, moving both behind it. Sixteen bytes go at a time: the window's
// closing 0 ends every run, and the buffers have room for what is stored behind the run's end.
inline void CopyQuotedRun(const char*& p, char*& out) {
#if defined(__SSE2__)
    for (;;) {
        __m128i v = Load16(p);
        Store16(out, v);
        unsigned stops = QuoteStopMask(v);
        if (stops != 0) {
            int n = std::countr_zero(stops);
            p += n;
            out += n;
            return;
        }
        p += 16;
        out += 16;
    }
#else
    while (!IsStop(ByteOf(p))) *out++ = *p++;
#endif
}

// The same, each byte as the character of its number in joined text, adding the characters to units. Returns
// whether a byte from 128 on was among them.
inline bool CopyQuotedRunAsUnits(const char*& p, char*& out, std::size_t& units) {
    bool high = false;
#if defined(__SSE2__)
    for (;;) {
        __m128i v = Load16(p);
        unsigned stops = QuoteStopMask(v);
        int n = stops != 0 ? std::countr_zero(stops) : 16;
        unsigned before = (1u << n) - 1;
        if ((static_cast<unsigned>(_mm_movemask_epi8(v)) & before) == 0) {
            Store16(out, v);
            out += n;
        } else {
            high = true;
            for (int k = 0; k < n; ++k) out = PutJoinedUnit(out, ByteOf(p + k));
        }
        p += n;
        units += static_cast<std::size_t>(n);
        if (stops != 0) return high;
    }
#else
    for (; !IsStop(ByteOf(p)); ++p, ++units) {
        high |= ByteOf(p) >= 0x80;
        out = PutJoinedUnit(out, ByteOf(p));
    }
    return high;
#endif
}

// The code behind a "#" at p: its value, held at 1000000 once it is larger, and its low 16 bits. Returns the end.
inline const char* ScanCode(const char* p, std::uint32_t& value, std::uint32_t& low16) {
    ++p;
    std::uint32_t number;
    int count = ScanLeadingDigits(p, number);
    if (count < 8 || !HasFlag(p + 8, cfDigit)) {
        value = std::min<std::uint32_t>(number, 1000000);
        low16 = number & 0xFFFF;
        return p + count;
    }
    std::uint32_t full = 0, low = 0;
    for (; HasFlag(p, cfDigit); ++p) {
        std::uint32_t digit = std::uint32_t(*p - '0');
        full = std::min<std::uint32_t>(full * 10 + digit, 1000000);
        low = low * 10 + digit;
    }
    value = full;
    // Unsigned arithmetic wraps modulo 2^32, of which 2^16 is a divisor.
    low16 = low & 0xFFFF;
    return p;
}

// All four bytes are stored: the room made for the token's characters has room behind its end for them.
// Stores the UTF-8 bytes of the unit at out, where a byte more behind them may be stored too.
inline void StoreCodeUnit(char* out, std::uint32_t unit) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &UnitBytes[unit], 4);
    } else {
        PutJoinedUnit(out, static_cast<char16_t>(unit));
    }
}

inline char* PutCodeUnit(char* out, std::uint32_t unit) {
    std::uint32_t entry = UnitBytes[unit];
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &entry, 4);
        return out + (entry >> 24);
    } else {
        return PutJoinedUnit(out, static_cast<char16_t>(unit));
    }
}

} // namespace

// The token of a quoted byte from 128 on before any code of 128 or more, taken anew: collects the bytes while every
// code is below 128; at the first code of 128 or more the token goes on as joined text, in which every byte stands
// for the character of its number (those collected before included). Each byte takes at least one byte of the
// token, which lies in the window, so the room made at start always holds them.
const char* TTextTokenizer::ScanNarrowPieces(const char* p, char* start) {
    char* bytes = start;
    for (;;) {
        if (*p == '\'') {
            ++p;
            for (;;) {
                CopyQuotedRun(p, bytes);
                if (*p != '\'') Error(Messages::SInvalidString);
                if (p[1] != '\'') break;
                // A doubled apostrophe stands for one.
                *bytes++ = '\'';
                p += 2;
            }
            ++p;
        } else if (*p == '#') {
            const char* code = p;
            std::uint32_t value, low16;
            p = ScanCode(p, value, low16);
            if (value >= 128) {
                // ASCII bytes stand as they are; others are laid out anew as characters.
                std::size_t count = static_cast<std::size_t>(bytes - start);
                char* out = bytes;
                if (!IsAscii(std::string_view(start, count))) {
                    std::memcpy(FPieceBytes, start, count);
                    out = start;
                    for (const char* q = FPieceBytes; q != FPieceBytes + count; ++q)
                        out = PutJoinedUnit(out, ByteOf(q));
                }
                return ScanWidePieces(code, out, count, false);
            }
            *bytes++ = static_cast<char>(value);
        } else {
            break;
        }
    }
    DecodeNarrowString(start, static_cast<std::size_t>(bytes - start));
    return p;
}

// The pieces of a string token from p on, as wide text behind the joined text of so many units already at out
// (the whole token, or the rest of one that has a code of 128 or more): every code gives its low 16 bits, every quoted
// byte the character of its number. Each byte of the token gives at most two bytes of joined text, so the room made for
// them always holds them. The halves of a surrogate pair that meet here are joined at once; a half left alone is
// flagged, as it may meet its other half in the next token. Returns the end of the token. Narrow: no code of 128 or
// more has come yet, so the token may still be one of bytes; then a quoted byte from 128 on returns nullptr, with
// nothing changed but the room behind the text.
const char* TTextTokenizer::ScanWidePieces(const char* p, char* out, std::size_t units, bool narrow) {
    int lone = 0;
    // Where the last high surrogate stands, while nothing has been put behind it.
    char* high = nullptr;
    std::uint32_t highUnit = 0;
    for (;;) {
        if (*p == '\'') {
            ++p;
            for (;;) {
                if (CopyQuotedRunAsUnits(p, out, units) && narrow) return nullptr;
                if (*p != '\'') Error(Messages::SInvalidString);
                if (p[1] != '\'') break;
                *out++ = '\'';
                ++units;
                p += 2;
            }
            ++p;
        } else if (*p == '#') {
            // Most codes are five digits for a character from 0x800 on, other than a surrogate: three bytes of
            // UTF-8, so that neither the next piece nor the next character waits for the digits' value.
            std::uint32_t number;
            if (ScanLeadingDigits(p + 1, number) == 5 && number - 0x800 < 0x10000 - 0x800 && !IsSurrogate(number))
                [[likely]] {
                StoreCodeUnit(out, number);
                out += 3;
                p += 6;
                ++units;
                narrow = false;
                continue;
            }
            std::uint32_t value, unit;
            p = ScanCode(p, value, unit);
            narrow = narrow && value < 128;
            ++units;
            if (!IsSurrogate(unit)) {
                out = PutCodeUnit(out, unit);
            } else if (IsLowSurrogate(unit) && high != nullptr && high + 3 == out) {
                out = PutUtf8(high, JoinSurrogates(highUnit, unit));
                --lone;
            } else {
                ++lone;
                if (IsHighSurrogate(unit)) high = out, highUnit = unit;
                out = PutJoinedUnit(out, static_cast<char16_t>(unit));
            }
        } else {
            break;
        }
    }
    FTextSize = static_cast<std::size_t>(out - FText.get());
    FStringUnits += units;
    FStringSurrogates |= lone != 0;
    return p;
}

// The collected bytes are text of the text's encoding; ill-formed UTF-8 gives U+FFFD for each maximal subpart.
// The room made for them holds Utf8CheckRoom bytes behind them.
void TTextTokenizer::DecodeNarrowString(char* start, std::size_t count, bool mayBeAscii) {
    std::string_view bytes(start, count);
    if (mayBeAscii && IsAscii(bytes)) {
        FTextSize += count;
        FStringUnits += count;
        return;
    }
    std::size_t utf16Length;
    if (FUtf8 && FUtf8Check(start, count, utf16Length)) {
        FTextSize += count;
        FStringUnits += utf16Length;
        return;
    }
    std::u16string units = FUtf8 ? Utf8ToUtf16(bytes) : AnsiToUtf16(bytes);
    std::string utf8 = Utf16ToUtf8(units);
    std::memcpy(TextRoom(utf8.size()), utf8.data(), utf8.size());
    FTextSize += utf8.size();
    FStringUnits += units.size();
}
