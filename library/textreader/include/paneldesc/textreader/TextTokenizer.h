#pragma once
// Splits a description text into tokens, holding at most 4095 bytes of it at a time.

#include "paneldesc/numbers/DecimalScan.h"
#include "paneldesc/numbers/EightDigits.h"
#include "paneldesc/textreader/WindowBlocks.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TStream;
struct TStringBlocks;

enum class TTokenKind : std::uint8_t { tkEndOfText, tkSymbol, tkIdentifier, tkInteger, tkFloat, tkString };

class TTextTokenizer {
public:
    // The most bytes of the text held at once; a line may hold one less before its line feed.
    static constexpr std::size_t WindowSize = 4095;

    // Reads the first window, takes the encoding from the byte-order mark and scans the first token.
    explicit TTextTokenizer(TStream& source);
    TTextTokenizer(const TTextTokenizer&) = delete;
    TTextTokenizer& operator=(const TTextTokenizer&) = delete;

    TTokenKind Kind() const { return FKind; }
    // The line of the current token (or of the character being read), from 1.
    std::int64_t Line() const;
    bool IsUtf8() const { return FUtf8; }
    // The token's bytes: an identifier, a number without its suffix letter, a symbol's one byte. Valid until the
    // next call that moves on.
    std::string_view Text() const { return {FTokenStart, static_cast<std::size_t>(FTokenEnd - FTokenStart)}; }
    // The bytes that may be read from the start of Text() whatever its length: the window's padding lies behind it.
    static constexpr std::size_t TextReadAhead = 16;
    bool IsSymbol(char symbol) const { return FKind == TTokenKind::tkSymbol && *FTokenStart == symbol; }
    // An identifier equal to the word (given in lower case letters), ignoring the case of ASCII letters: the length
    // first, then the token's bytes eight at a time, each with its 0x20 bit set, which gives a lower-case letter
    // only for that letter in either case. The window has room behind every token for the words read.
    bool IsWord(std::string_view word) const {
        if (FKind != TTokenKind::tkIdentifier || static_cast<std::size_t>(FTokenEnd - FTokenStart) != word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); i += 8) {
            const std::size_t count = std::min<std::size_t>(word.size() - i, 8);
            std::uint64_t letters = 0;
            for (std::size_t k = 0; k < count; ++k) letters |= std::uint64_t(std::uint8_t(word[i + k])) << (8 * k);
            const std::uint64_t mask = count == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * count)) - 1;
            if (((LoadTextWord(FTokenStart + i) | 0x2020202020202020) ^ letters) & mask) return false;
        }
        return true;
    }
    // Whether the identifier may be one of the words that end an object's properties ("end", "object",
    // "inherited", "inline"): most names are told apart from them by their first letter alone.
    bool MayEndProperties() const {
        char first = static_cast<char>(*FTokenStart | 0x20);
        return first == 'e' || first == 'o' || first == 'i';
    }
    // An integer token of up to 18 decimal digits, whose value the scan has taken already.
    bool IsSmallInteger() const { return FKind == TTokenKind::tkInteger && FSmallInteger; }
    std::int64_t SmallIntegerValue() const { return FIntegerValue; }
    // The suffix letter of a floating number token (C, D, F, S in either case), or 0; set by the scan of such a token
    // only.
    char Suffix() const { return FSuffix; }
    // A floating number's digits as the scan has read them (see DecimalScan.h), or nullptr when its text is not
    // in the notation of the conversions, which then report it.
    const TDecimalHead* FloatHead() const { return FFloatRead ? &FFloat : nullptr; }
    // The characters of a string token as joined text (see JoinedText.h): UTF-8, with a surrogate code left
    // alone as its own three-byte sequence; their number of UTF-16 units; whether such a surrogate code is among
    // them. After NextStringPiece, those of every string token since the last other Next.
    std::string_view StringText() const { return {FText.get(), FTextSize}; }
    // TextReadAhead bytes may be read from the start of StringText() whatever its length: room for a run stored
    // whole stands behind it.
    std::size_t StringUnits() const { return FStringUnits; }
    bool StringHasSurrogates() const { return FStringSurrogates; }

    // Moves on to the next token; at the end of the text the token stays the end of the text.
    // Returns the place behind the new token.
    const char* Next() { return NextFrom(FPos); }
    // Next from Behind(), as a move on returned it, or from a place behind it up to which nothing but the bytes
    // passed is to be read: passed on in a register, so that the next scan need not wait for the place to be
    // stored and loaded again.
    const char* NextFrom(const char* place);
    // Next, where a value is to begin.
    void NextValue() { NextValueFrom(FPos); }
    // NextValue from a place that EqualsOnLine gave, passed on in a register the same way. Returns the place
    // behind the value's token.
    const char* NextValueFrom(const char* place);
    // Behind a string token: when "+" is the next token, moves behind it and returns true. Either way the blanks
    // before the next token are passed, and the current token stays the string.
    bool SkipPlus();
    // Next, where a string token adds its characters to those of the string token before it.
    void NextStringPiece();
    // After an identifier token: when "." follows directly, appends "." and the identifier directly behind it to
    // name and returns true. A "." not followed at once by an identifier is an error.
    bool AppendDottedPart(std::string& name);
    // The place of the value's first byte when " = " and a byte that is no blank stand directly behind the current
    // token (the layout that the writer gives), tested by one load that may reach into the window's padding;
    // else nullptr. behind is Behind(); the tokenizer does not move, and the window stays as it is until
    // NextValueAt that place.
    const char* ValueBehindEquals(const char* behind) const {
        constexpr std::uint64_t SpacedEquals = ' ' | '=' << 8 | ' ' << 16;
        const std::uint64_t word = LoadTextWord(behind);
        return (word & 0xFFFFFF) == SpacedEquals && std::uint8_t(word >> 24) > ' ' ? behind + 3 : nullptr;
    }
    // NextValue where the value's first byte stands at the place that ValueBehindEquals gave. Returns the place
    // behind the value's token.
    const char* NextValueAt(const char* place);
    // When the next token is "=" behind nothing but spaces and tabs on this line, the place behind it, else
    // nullptr; behind is Behind(). The tokenizer does not move, and the window stays as it is until NextValueFrom
    // that place.
    const char* EqualsOnLine(const char* behind) const {
        // Mostly one space stands before it.
        if (behind[0] == ' ' && behind[1] == '=') return behind + 2;
        const char* p = behind;
        while (*p == ' ' || *p == '\t') ++p;
        return *p == '=' ? p + 1 : nullptr;
    }
    // The place behind the current token, and behind what was passed since.
    const char* Behind() const { return FPos; }
    // After a "{" token: appends the bytes of the hexadecimal pairs up to "}", then moves on behind it.
    void ReadBinary(std::string& bytes);

    // Raises EParserError with the message on the current line.
    [[noreturn]] void Error(std::string_view message) const;

private:
    void FillWindow();
    char* ClassifyRead(char* begin, std::size_t count, std::size_t& classified);
    void MarkUsableEnd();
    void SetUsableEnd();
    bool Refill();
    void SkipBlanks();
    // The scans return the place behind the token, which they store too.
    const char* ScanToken();
    // Out of line, so that the common tokens need no stack frame.
    [[gnu::noinline]] const char* ScanIdentifierRest(const char* p);
    const char* ScanRareToken(std::uint8_t charClass);
    const char* NextBehindWindow();
    const char* BlanksEnd(const char* p) const;
    const char* AsciiIdentifierEnd(const char* p) const;
    const char* IdentifierEnd(const char* p) const;
    bool StartsIdentifier(const char* p) const;
    // From the token's first byte, at FPos, passed on in a register.
    const char* ScanNumber(const char* start);
    const char* ScanLongNumber(const char* digits, int count, bool negative);
    bool EndInteger(const char* end);
    void ScanFloat();
    const char* ScanString();
    const char* ScanNarrowPieces(const char* p, char* start);
    const char* ScanWidePieces(const char* p, char* out, std::size_t units, bool narrow);
    bool ScanShortQuotedString(char* start);
    void ScanStringPieces(char* start);
    void DecodeNarrowString(char* start, std::size_t count, bool mayBeAscii = true);
    // Room for count more bytes of a string token's characters.
    char* TextRoom(std::size_t count);

    TStream& FSource;
    // The decoder of string tokens for the vector level in force when the text began.
    TStringBlocks (*FStringDecoder)(const char* p, char* out);
    bool (*FUtf8Check)(char* p, std::size_t count, std::size_t& units);
    TWindowKernels FWindowKernels;
    // Room for the text, its closing 0, and bytes behind that let a run be tested many bytes at a time and a string
    // token be read in whole blocks.
    static constexpr std::size_t RunPadding = 16;
    static constexpr std::size_t WindowPadding = 128;
    static_assert(WindowPadding >= TextReadAhead && RunPadding >= TextReadAhead);
    char FWindow[WindowSize + 1 + WindowPadding] = {};
    // The next byte to read; the end of the usable part (behind its last line feed), where a 0 stands in for the
    // byte saved in FSavedByte; the end of the bytes read into the window.
    const char* FPos;
    char* FEnd;
    char* FFilled;
    char FSavedByte = 0;
    // The source has ended, or a byte 0 ended the text.
    bool FSourceEnded = false;
    bool FUtf8 = false;
    // The line feeds of the text before the window; only blanks hold line feeds, so those in the window before
    // FPos give the line.
    std::int64_t FLinesBefore = 0;
    // The classes of the window's bytes up to the end of the usable part, made as they are read.
    TWindowMasks FMasks;

    TTokenKind FKind = TTokenKind::tkEndOfText;
    const char* FTokenStart;
    const char* FTokenEnd;
    char FSuffix = 0;
    bool FSmallInteger = false;
    std::int64_t FIntegerValue = 0;
    bool FFloatRead = false;
    TDecimalHead FFloat;
    // A string token's characters, collected in place: bytes while every code is below 128, else joined text,
    // which takes at most two bytes per byte of the token. Room for that is made before the scan, with room
    // behind it for a run stored whole.
    std::unique_ptr<char[]> FText;
    std::size_t FTextSize = 0;
    std::size_t FTextCapacity = 0;
    // Where the bytes before a string's first wide code wait while they are laid out anew.
    char FPieceBytes[WindowSize];
    std::size_t FStringUnits = 0;
    bool FStringSurrogates = false;
    bool FAppendString = false;
};
