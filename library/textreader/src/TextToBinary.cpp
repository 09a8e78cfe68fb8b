#include "paneldesc/textreader/TextToBinary.h"

#include "paneldesc/binary/BinaryWriter.h"
#include "paneldesc/binary/ValueType.h"
#include "paneldesc/numbers/EightDigits.h"
#include "paneldesc/numbers/FloatParse.h"
#include "paneldesc/textreader/JoinedText.h"
#include "paneldesc/textreader/TextTokenizer.h"

#include "paneldesc/core/AnsiCodePage.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/core/Unicode.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr std::size_t MaxShortString = 255;

// A name longer than a short string is cut to its first 255 bytes, and further back to the end of a whole
// character and, for a dotted name, a whole part, so that the cut name is still one that the text can hold.
std::string_view CutLongName(std::string_view name) {
    name = name.substr(0, MaxShortString);
    // A cut inside a UTF-8 character drops the character's bytes.
    std::size_t end = name.size();
    while (end > 0 && (static_cast<unsigned char>(name[end - 1]) & 0xC0) == 0x80) --end;
    if (end > 0 && static_cast<unsigned char>(name[end - 1]) >= 0xC0) {
        std::size_t length = static_cast<unsigned char>(name[end - 1]) >= 0xF0   ? 4
                             : static_cast<unsigned char>(name[end - 1]) >= 0xE0 ? 3
                                                                                 : 2;
        if (end - 1 + length > name.size()) name = name.substr(0, end - 1);
    }
    while (!name.empty() && name.back() == '.') name.remove_suffix(1);
    return name;
}

inline std::string_view CutName(std::string_view name) {
    return name.size() <= MaxShortString ? name : CutLongName(name);
}

template <TTokenKind Kind> bool IsKind(const TTextTokenizer& tokens) { return tokens.Kind() == Kind; }
template <char Symbol> bool IsSymbol(const TTextTokenizer& tokens) { return tokens.IsSymbol(Symbol); }

bool AtObjectKeyword(const TTextTokenizer& tokens) {
    return tokens.IsWord("object") || tokens.IsWord("inherited") || tokens.IsWord("inline");
}

bool AtItemKeyword(const TTextTokenizer& tokens) { return tokens.IsWord("item"); }

// A value has no one check: the parser fails on it when no kind of value fits.
bool NoCheck(const TTextTokenizer&) { return false; }

// What the grammar requires at a place; each has a row in Expectations.
enum class TExpected : std::uint8_t { Identifier, Equals, CloseBracket, Comma, Number, String, Object, Item, Value };

// The check of the current token and the message when it fails: the pattern, formatted with the argument if any.
struct TExpectation {
    TExpected What;
    bool (*Matches)(const TTextTokenizer& tokens);
    std::string_view Message;
    std::string_view Argument;
};

// In the order of TExpected.
constexpr TExpectation Expectations[] = {
    {TExpected::Identifier, IsKind<TTokenKind::tkIdentifier>, Messages::SIdentifierExpected, {}},
    {TExpected::Equals, IsSymbol<'='>, Messages::SCharExpected, "="},
    {TExpected::CloseBracket, IsSymbol<']'>, Messages::SCharExpected, "]"},
    {TExpected::Comma, IsSymbol<','>, Messages::SCharExpected, ","},
    {TExpected::Number, IsKind<TTokenKind::tkInteger>, Messages::SNumberExpected, {}},
    {TExpected::String, IsKind<TTokenKind::tkString>, Messages::SStringExpected, {}},
    {TExpected::Object, AtObjectKeyword, Messages::SSymbolExpected, "OBJECT"},
    {TExpected::Item, AtItemKeyword, Messages::SSymbolExpected, "item"},
    {TExpected::Value, NoCheck, Messages::SInvalidPropertyValue, {}},
};

constexpr bool InOrder() {
    for (std::size_t i = 0; i < std::size(Expectations); ++i)
        if (std::size_t(Expectations[i].What) != i) return false;
    return std::size(Expectations) == std::size_t(TExpected::Value) + 1;
}
static_assert(InOrder());

constexpr const TExpectation& ExpectationOf(TExpected what) { return Expectations[std::size_t(what)]; }

static_assert(TTextTokenizer::TextReadAhead >= TBinaryWriter::ShortReadAhead);
static_assert(TBinaryWriter::PropertyRoom >= 1 + TBinaryWriter::ShortReadAhead);

// Where the parser stands: in an object's properties or children, in a list, a collection, or an item's properties.
enum class TFrame : std::uint8_t { Properties, Children, List, Collection, ItemProperties };

[[noreturn]] void InvalidInteger(std::string_view text) {
    throw EConvertError(Format(Messages::SInvalidInteger, {text}));
}

// A decimal integer with an optional "-", or "$" and up to 64 bits of hexadecimal digits taken as two's complement.
std::int64_t IntegerValue(std::string_view text) {
    std::size_t i = 0;
    std::uint64_t magnitude = 0;
    if (!text.empty() && text[0] == '$') {
        if (text.size() == 1) InvalidInteger(text);
        for (i = 1; i < text.size(); ++i) {
            char c = text[i];
            int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            if (magnitude >> 60 != 0) InvalidInteger(text);
            magnitude = magnitude * 16 + std::uint64_t(digit);
        }
        return static_cast<std::int64_t>(magnitude);
    }
    bool negative = !text.empty() && text[0] == '-';
    i = negative ? 1 : 0;
    if (i == text.size()) InvalidInteger(text);
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') InvalidInteger(text);
        std::uint64_t digit = std::uint64_t(c - '0');
        if (magnitude > (limit - digit) / 10) InvalidInteger(text);
        magnitude = magnitude * 10 + digit;
    }
    if (!negative) return static_cast<std::int64_t>(magnitude);
    return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
}

// A fixed word's bytes with each 0x20 bit set, and its length in the top byte.
struct TFixedWordKey {
    std::uint64_t Bits;
    TValueType Kind;
};

constexpr auto FixedWordKeys = [] {
    static_assert(MaxFixedWordLength < 7);
    std::array<TFixedWordKey, FixedWords.size()> keys{};
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string_view word = FixedWords[k].Word;
        std::uint64_t bits = std::uint64_t(word.size()) << 56;
        for (std::size_t i = 0; i < word.size(); ++i) bits |= std::uint64_t(std::uint8_t(word[i]) | 0x20) << (8 * i);
        keys[k] = {bits, FixedWords[k].Kind};
    }
    return keys;
}();

constexpr auto KindOfMatches = [] {
    std::array<TValueType, std::size_t{1} << FixedWordKeys.size()> kinds{};
    for (auto& kind : kinds) kind = TValueType::vaIdent;
    for (std::size_t k = 0; k < FixedWordKeys.size(); ++k) kinds[std::size_t{1} << k] = FixedWordKeys[k].Kind;
    return kinds;
}();

// The kind of an identifier (see KindOfIdentifier), from a load of eight bytes that may reach behind it, made
// the same way as the keys and compared with each of them. An identifier of seven bytes or more matches none,
// as its bytes 5 and 6 are not 0.
TValueType KindOfShortIdentifier(std::string_view ident) {
    assert(!ident.empty());
    const std::size_t size = ident.size();
    const std::uint64_t mask = ~std::uint64_t{0} >> (64 - 8 * std::min<std::size_t>(size, 8));
    const std::uint64_t bits = ((LoadTextWord(ident.data()) | 0x2020202020202020) & mask) | std::uint64_t(size) << 56;
    // A bit per key that matches, at most one, and the kind by a table: a choice would be made a branch on the
    // words, which alternate at random.
    unsigned matches = 0;
    for (std::size_t k = 0; k < FixedWordKeys.size(); ++k) matches |= unsigned(bits == FixedWordKeys[k].Bits) << k;
    return KindOfMatches[matches];
}

// The first character of a string as UTF-16 units (one, or a surrogate pair).
std::u16string FirstCharacter(std::u16string_view units) {
    bool pair = units.size() >= 2 && IsHighSurrogate(units[0]) && IsLowSurrogate(units[1]);
    return std::u16string(units.substr(0, pair ? 2 : 1));
}

class TTextParser {
public:
    TTextParser(TStream& source, TStream& target) : FTokens(source), FWriter(target) {}
    void Run();

private:
    // The parts of the grammar that may end with a token scanned by the value scan return the place behind the
    // current token, which they take in too: passed on in registers, so that the next scan need not wait for it to
    // be stored and loaded again.
    const char* Step(const char* behind);
    void Open(TFrame frame);
    void Close();
    void BeginObject();
    void BeginItem();
    std::int32_t ReadBracketedInteger();
    // The value of the current integer token: most have been valued by the scan already.
    std::int64_t IntegerToken() const {
        return FTokens.IsSmallInteger() ? FTokens.SmallIntegerValue() : IntegerValue(FTokens.Text());
    }
    const char* ParseProperty(const char* behind);
    [[gnu::noinline]] const char* ParseLongProperty();
    // The value whose token has been scanned.
    const char* ParseValue(const char* behind);
    template <const char* (TTextParser::*Handler)(const char*)>
    static const char* Handle(TTextParser& parser, const char* behind) {
        return (parser.*Handler)(behind);
    }
    [[noreturn]] const char* FailValue(const char* behind);
    const char* ParseIntegerValue(const char* behind);
    const char* ParseFloatValue(const char* behind);
    const char* ParseSymbolValue(const char* behind);
    const char* ParseIdentifierValue(const char* behind);
    void ParseFloat();
    const char* ParseString(const char* behind);
    const char* ParseSet();
    const char* EndSet(const char* behind);
    void WriteSetMember();
    void ParseBinary();
    // A property's name, while the window stays until the value's scan: written from it, into room made once for
    // it and its value.
    void PutNameFromWindow(std::string_view name) {
        FWriter.Reserve(TBinaryWriter::PropertyRoom);
        FWriter.PutShortStringReadAhead(CutName(name));
    }
    // A kind and a short string of at most ShortReadAhead bytes, from memory readable ahead of them.
    void WriteShortValue(TValueType kind, std::string_view bytes) {
        FWriter.Reserve(1 + 1 + TBinaryWriter::ShortReadAhead);
        FWriter.PutValueType(kind);
        FWriter.PutShortStringReadAhead(bytes);
    }
    // A template, so that each check is a direct test of the token rather than a call through the table.
    template <TExpected What> void Expect() {
        constexpr auto matches = ExpectationOf(What).Matches;
        if (!matches(FTokens)) [[unlikely]]
            Fail(What);
    }
    [[noreturn]] void Fail(TExpected what) const;

    TTextTokenizer FTokens;
    TBinaryWriter FWriter;
    // The frames open, up to FFramesEnd: as many as the nesting allows, so that opening one needs no allocation.
    TFrame FFrames[MaxNestingDepth];
    TFrame* FFramesEnd = FFrames;
    TFrame& Frame() { return FFramesEnd[-1]; }
    bool NoFrame() const { return FFramesEnd == FFrames; }
    std::string FName;
    // The names of an object's header, kept while the tokens behind them are read: as much of each as a cut name
    // needs, its first 256 bytes, copied by one move when short.
    struct THeaderName {
        char Bytes[MaxShortString + 1];
        std::size_t Size = 0;
        void Assign(std::string_view text) {
            static_assert(sizeof Bytes >= TTextTokenizer::TextReadAhead);
            Size = std::min(text.size(), sizeof Bytes);
            if (Size <= TTextTokenizer::TextReadAhead)
                std::memcpy(Bytes, text.data(), TTextTokenizer::TextReadAhead);
            else
                std::memcpy(Bytes, text.data(), Size);
        }
        std::string_view View() const { return {Bytes, Size}; }
    };
    THeaderName FObjectName;
    THeaderName FClassName;
    std::string FBytes;
};

void TTextParser::Run() {
    FWriter.WriteSignature();
    BeginObject();
    for (const char* behind = FTokens.Behind(); !NoFrame();) behind = Step(behind);
    FWriter.Flush();
}

// Tested in order of frequency: a chain of tests foresees the frames' alternation better than a jump table.
const char* TTextParser::Step(const char* behind) {
    assert(behind == FTokens.Behind());
    const TFrame frame = Frame();
    if (frame == TFrame::Properties) {
        if (!FTokens.MayEndProperties() || (!FTokens.IsWord("end") && !AtObjectKeyword(FTokens)))
            return ParseProperty(behind);
        FWriter.WriteListEnd();
        Frame() = TFrame::Children;
        return behind;
    }
    if (frame == TFrame::List) {
        if (!FTokens.IsSymbol(')')) {
            FWriter.Reserve(TBinaryWriter::PropertyRoom);
            return ParseValue(behind);
        }
    } else if (frame == TFrame::ItemProperties) {
        if (!FTokens.IsWord("end")) return ParseProperty(behind);
    } else if (frame == TFrame::Collection) {
        if (!FTokens.IsSymbol('>')) {
            BeginItem();
            return FTokens.Behind();
        }
    } else if (!FTokens.IsWord("end")) {
        BeginObject();
        return FTokens.Behind();
    }
    // The closing token of the frame: for the root object, the token behind its "end" is scanned too.
    FWriter.WriteListEnd();
    Close();
    return FTokens.Next();
}

// Objects, lists, collections and collection items each count toward the nesting depth, as each raises the
// writer's indentation by one level.
void TTextParser::Open(TFrame frame) {
    if (FFramesEnd == FFrames + MaxNestingDepth) FTokens.Error(Messages::SNestingTooDeep);
    *FFramesEnd++ = frame;
}

void TTextParser::Close() { --FFramesEnd; }

void TTextParser::Fail(TExpected what) const {
    const TExpectation& expectation = ExpectationOf(what);
    if (expectation.Argument.empty()) FTokens.Error(expectation.Message);
    FTokens.Error(Format(expectation.Message, {expectation.Argument}));
}

void TTextParser::BeginObject() {
    std::uint8_t flags = 0;
    if (!FTokens.IsWord("object")) {
        if (FTokens.IsWord("inherited"))
            flags = ffInherited;
        else if (FTokens.IsWord("inline"))
            flags = ffInline;
        else
            Fail(TExpected::Object);
    }
    Open(TFrame::Properties);
    FTokens.Next();
    Expect<TExpected::Identifier>();
    FObjectName.Assign(FTokens.Text());
    FTokens.Next();
    if (FTokens.IsSymbol(':')) {
        FTokens.Next();
        Expect<TExpected::Identifier>();
        FClassName.Assign(FTokens.Text());
        FTokens.Next();
    } else {
        FClassName = FObjectName;
        FObjectName.Size = 0;
    }
    std::int32_t childPosition = 0;
    if (FTokens.IsSymbol('[')) {
        childPosition = ReadBracketedInteger();
        // A negative child position is dropped.
        if (childPosition >= 0) flags |= ffChildPos;
    }
    FWriter.WritePrefixAndHeader(flags, childPosition, CutName(FClassName.View()), CutName(FObjectName.View()));
}

void TTextParser::BeginItem() {
    Expect<TExpected::Item>();
    Open(TFrame::ItemProperties);
    FTokens.Next();
    if (FTokens.IsSymbol('[')) {
        std::int32_t index = ReadBracketedInteger();
        if (index != -1) FWriter.WriteInteger(index);
    }
    FWriter.WriteValueType(TValueType::vaList);
}

// "[", an integer token that fits 32 bits, "]"; the token behind is current afterwards.
std::int32_t TTextParser::ReadBracketedInteger() {
    FTokens.Next();
    Expect<TExpected::Number>();
    std::int64_t value = IntegerToken();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        InvalidInteger(FTokens.Text());
    FTokens.Next();
    Expect<TExpected::CloseBracket>();
    FTokens.Next();
    return static_cast<std::int32_t>(value);
}

const char* TTextParser::ParseProperty(const char* behind) {
    Expect<TExpected::Identifier>();
    std::string_view name = FTokens.Text();
    if (const char* value = FTokens.ValueBehindEquals(behind)) {
        PutNameFromWindow(name);
        return ParseValue(FTokens.NextValueAt(value));
    }
    if (const char* value = FTokens.EqualsOnLine(behind)) {
        PutNameFromWindow(name);
        return ParseValue(FTokens.NextValueFrom(value));
    }
    return ParseLongProperty();
}

// A dotted name, or a name whose "=" stands further on: the name is collected, as the window may move.
const char* TTextParser::ParseLongProperty() {
    FName = FTokens.Text();
    FTokens.Next();
    while (FTokens.IsSymbol('.')) {
        FTokens.Next();
        Expect<TExpected::Identifier>();
        FName += '.';
        FName += FTokens.Text();
        FTokens.Next();
    }
    Expect<TExpected::Equals>();
    FTokens.NextValue();
    FWriter.Reserve(TBinaryWriter::PropertyRoom);
    FWriter.PutShortString(CutName(FName));
    return ParseValue(FTokens.Behind());
}

// One handler per kind of token, in the order of TTokenKind: a jump through a table. The caller has reserved room
// for a small value.
const char* TTextParser::ParseValue(const char* behind) {
    // Plain function pointers: a call through a pointer to a member would test first for a virtual one.
    using THandler = const char* (*)(TTextParser&, const char*);
    static constexpr THandler Handlers[] = {&Handle<&TTextParser::FailValue>,
                                            &Handle<&TTextParser::ParseSymbolValue>,
                                            &Handle<&TTextParser::ParseIdentifierValue>,
                                            &Handle<&TTextParser::ParseIntegerValue>,
                                            &Handle<&TTextParser::ParseFloatValue>,
                                            &Handle<&TTextParser::ParseString>};
    return Handlers[static_cast<std::size_t>(FTokens.Kind())](*this, behind);
}

const char* TTextParser::FailValue(const char*) { Fail(TExpected::Value); }

const char* TTextParser::ParseIntegerValue(const char* behind) {
    FWriter.PutInteger(IntegerToken());
    return FTokens.NextFrom(behind);
}

const char* TTextParser::ParseFloatValue(const char* behind) {
    ParseFloat();
    return FTokens.NextFrom(behind);
}

const char* TTextParser::ParseSymbolValue(const char*) {
    if (FTokens.IsSymbol('[')) return ParseSet();
    if (FTokens.IsSymbol('{')) {
        ParseBinary();
        return FTokens.Behind();
    }
    if (FTokens.IsSymbol('(')) {
        Open(TFrame::List);
        FWriter.WriteValueType(TValueType::vaList);
        return FTokens.Next();
    }
    if (FTokens.IsSymbol('<')) {
        Open(TFrame::Collection);
        FWriter.WriteValueType(TValueType::vaCollection);
        return FTokens.Next();
    }
    Fail(TExpected::Value);
}

const char* TTextParser::ParseIdentifierValue(const char* behind) {
    // The name stays in the window unless dotted parts follow.
    std::string_view name = FTokens.Text();
    const bool dotted = *behind == '.';
    // Most identifiers stand alone and short: a fixed word or an identifier written from the window by one move.
    if (!dotted && name.size() <= TBinaryWriter::ShortReadAhead) {
        const TValueType kind = KindOfShortIdentifier(name);
        if (kind == TValueType::vaNull && !NoFrame() && Frame() == TFrame::List) [[unlikely]]
            Fail(TExpected::Value);
        FWriter.Reserve(2 + TBinaryWriter::ShortReadAhead);
        FWriter.PutIdentReadAhead(kind, name);
        return FTokens.NextFrom(behind);
    }
    if (dotted) {
        FName = name;
        while (FTokens.AppendDottedPart(FName)) {
        }
        name = FName;
    }
    // Null is stored as a byte 0, which inside a list would read as the list's end.
    if (!NoFrame() && Frame() == TFrame::List && SameText(name, FixedWordOf(TValueType::vaNull)))
        Fail(TExpected::Value);
    FWriter.WriteIdent(CutName(name));
    return FTokens.Next();
}

// The digits have been read by the scan, unless the text is in no notation of a number: the conversion of the
// text reports that.
void TTextParser::ParseFloat() {
    std::string_view text = FTokens.Text();
    const TDecimalHead* head = FTokens.FloatHead();
    switch (FTokens.Suffix()) {
    case 'S':
    case 's': {
        float value = head ? ParseSingle(*head, text) : ParseSingle(text);
        FWriter.WriteValueType(TValueType::vaSingle);
        FWriter.WriteSingle(value);
        return;
    }
    case 'C':
    case 'c': {
        std::int64_t count = head ? ParseCurrency(*head, text) : ParseCurrency(text);
        FWriter.WriteValueType(TValueType::vaCurrency);
        FWriter.WriteInt64(count);
        return;
    }
    case 'D':
    case 'd': {
        double value = head ? ParseDouble(*head, text) : ParseDouble(text);
        FWriter.WriteValueType(TValueType::vaDate);
        FWriter.WriteDouble(value);
        return;
    }
    default: {
        TExtended value = head ? ParseExtended(*head, text) : ParseExtended(text);
        FWriter.WriteValueType(TValueType::vaExtended);
        FWriter.WriteExtended(value);
        return;
    }
    }
}

// A string and any number of "+" and string, joined by the tokenizer; the kind follows from the joined content.
const char* TTextParser::ParseString(const char*) {
    while (FTokens.SkipPlus()) {
        FTokens.NextStringPiece();
        Expect<TExpected::String>();
    }
    const std::string_view text = FTokens.StringText();
    // Most strings are a few ASCII characters (as many bytes as units), written as a short string by one move.
    if (text.size() == FTokens.StringUnits() && text.size() - 1 < TBinaryWriter::ShortReadAhead) {
        WriteShortValue(TValueType::vaString, text);
    } else {
        WriteJoinedString(FWriter, text, FTokens.StringUnits(), FTokens.StringHasSurrogates());
    }
    return FTokens.Next();
}

const char* TTextParser::ParseSet() {
    FWriter.WriteValueType(TValueType::vaSet);
    const char* behind = FTokens.Next();
    if (!FTokens.IsSymbol(']')) {
        for (;;) {
            WriteSetMember();
            // Mostly the "," or "]" stands directly behind the member: it is passed without a token of its own.
            if (*behind == ',') {
                behind = FTokens.NextFrom(behind + 1);
                continue;
            }
            if (*behind == ']') return EndSet(behind + 1);
            behind = FTokens.NextFrom(behind);
            if (FTokens.IsSymbol(']')) break;
            Expect<TExpected::Comma>();
            behind = FTokens.NextFrom(behind);
        }
    }
    return EndSet(behind);
}

// Behind the "]": the empty name that ends the set's members, and the next token.
const char* TTextParser::EndSet(const char* behind) {
    FWriter.WriteShortString({});
    return FTokens.NextFrom(behind);
}

// An identifier or an integer as written, or a string as "#" and the code of its first character's first byte in
// the ANSI code page; stored in the ANSI code page. Where that is UTF-8, a character up to U+00FF gives its own
// code.
void TTextParser::WriteSetMember() {
    switch (FTokens.Kind()) {
    case TTokenKind::tkIdentifier: {
        std::string_view name = FTokens.Text();
        // Without the byte-order mark an identifier holds ASCII letters only. Most members are short, and copied
        // from the window by one move.
        if (!FTokens.IsUtf8() || IsAscii(name)) {
            if (name.size() > TBinaryWriter::ShortReadAhead) return FWriter.WriteShortString(name);
            FWriter.Reserve(1 + TBinaryWriter::ShortReadAhead);
            return FWriter.PutShortStringReadAhead(name);
        }
        // A long member is cut at a whole character of the code page, so that it still reads back as a name.
        FWriter.WriteShortString(Utf16ToAnsiWithin(Utf8ToUtf16(name), MaxShortString));
        return;
    }
    case TTokenKind::tkInteger: FWriter.WriteShortString(FTokens.Text()); return;
    case TTokenKind::tkString: {
        std::u16string units;
        AppendJoinedToUtf16(units, FTokens.StringText());
        // The empty string has no first character to stand for.
        if (units.empty()) FTokens.Error(Messages::SInvalidString);
        std::u16string first = FirstCharacter(units);
        unsigned code;
        if (first[0] <= 0xFF && AnsiCodePageIsUtf8()) {
            // UTF-8 has no one-byte code above 127: a "#" code there keeps its value as in ISO 8859-1, so that
            // the member reads back to itself.
            code = first[0];
        } else {
            std::string bytes = Utf16ToAnsi(first);
            code = bytes.empty() ? '?' : static_cast<unsigned char>(bytes[0]);
        }
        std::string member(1, '#');
        member += std::to_string(code);
        FWriter.WriteShortString(member);
        return;
    }
    default: Fail(TExpected::Identifier);
    }
}

void TTextParser::ParseBinary() {
    FBytes.clear();
    FTokens.ReadBinary(FBytes);
    FWriter.WriteValueType(TValueType::vaBinary);
    FWriter.WriteUInt32(static_cast<std::uint32_t>(FBytes.size()));
    FWriter.WriteBytes(FBytes.data(), FBytes.size());
}

} // namespace

void ConvertTextToBinary(TStream& source, TStream& target) {
    // A binary description takes fewer bytes than its text in nearly every case.
    target.ExpectWrites(source.KnownBytesLeft());
    TTextParser parser(source, target);
    parser.Run();
}
