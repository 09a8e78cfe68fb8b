/*
 * Checks how a tokenizer for a text form of objects and properties cuts bytes into tokens, counts
 * lines, decodes strings and refuses bad input. Many tests hand a text to Tokens, which scans to
 * the end and spells each token with its kind and line, so a whole scan compares as one list. The
 * others hold the tokenizer themselves to query its current token, extend a dotted name or read
 * hexadecimal pairs. A new tokenizer already stands on its first token, so a token is inspected
 * before Next is called. Tests whose strings hold bytes above 127 without the UTF-8 mark pin an
 * ANSI code page first.
 */
#include "paneldesc/textreader/TextTokenizer.h"
#include "TestSupport.h"
#include "paneldesc/core/AnsiCodePage.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Unicode.h"
#include "paneldesc/textreader/JoinedText.h"

#include "IllFormedUtf8.h"
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One token as the tests spell it: "I:Left", "S:=", "N:144", "F:1.5", "F:12/s" (suffix), "T:text" (string in
// UTF-8), "E" (end); each with its line.
struct TToken {
    // The kind prefix is part of the text, so an integer 12 and a float 12 compare as different.
    std::string Text;
    int Line;
    // Compares both members, so a token with the right text on the wrong line still fails a test.
    friend bool operator==(const TToken&, const TToken&) = default;
    // Lets GoogleTest print a failed comparison readably, for example I:Left@1.
    friend std::ostream& operator<<(std::ostream& out, const TToken& token) {
        return out << token.Text << "@" << token.Line;
    }
};

// Copies the text out of the current token without advancing, so the result stays valid after the
// tokenizer moves on.
std::string Describe(const TTextTokenizer& tokens) {
    std::string text(tokens.Text());
    switch (tokens.Kind()) {
    case TTokenKind::tkEndOfText: return "E";
    case TTokenKind::tkSymbol: return "S:" + text;
    case TTokenKind::tkIdentifier: return "I:" + text;
    case TTokenKind::tkInteger: return "N:" + text;
    // A suffix of zero adds nothing: 1.5 gives F:1.5, while 12s gives F:12/s.
    case TTokenKind::tkFloat: return "F:" + text + (tokens.Suffix() ? std::string("/") + tokens.Suffix() : "");
    case TTokenKind::tkString: {
        // The length call sizes the buffer that the next call fills. The writer is passed no size,
        // so both must be given the same string.
        std::string utf8(JoinedUtf8Length(tokens.StringText()), '\0');
        WriteJoinedAsUtf8(tokens.StringText(), utf8.data());
        return "T:" + utf8;
    }
    }
    // Reached just for a kind without a case above; a new token kind needs its own case, or it
    // shows up as a question mark.
    return "?";
}

// Scans a text from start to end. The stream is declared before the tokenizer so that it outlives
// it. Errors from the constructor or from Next pass to the caller.
std::vector<TToken> Tokens(std::string_view text) {
    TMemoryStream source;
    LoadStream(source, text);
    TTextTokenizer tokens(source);
    std::vector<TToken> result;
    for (;;) {
        result.push_back({Describe(tokens), static_cast<int>(tokens.Line())});
        if (tokens.Kind() == TTokenKind::tkEndOfText) return result;
        tokens.Next();
    }
}

// Drops the tokens, for tests that ask just whether a scan throws. Building the tokenizer happens
// inside the call, so an error on the first token is caught as well.
void ScanAll(std::string_view text) { Tokens(text); }

// Hands out its bytes a few at a time, as a pipe may.
class TTrickleStream : public TStream {
public:
    // The piece must be above zero; with zero, Read would return 0 at once, like a stream at its
    // end.
    TTrickleStream(std::string bytes, std::int64_t piece) : FBytes(std::move(bytes)), FPiece(piece) {}
    std::int64_t Read(void* buffer, std::int64_t count) override {
        // Takes the smallest of the request, the piece size and what is left. Ten bytes in pieces
        // of 3 arrive as 3, 3, 3, 1 and then 0, which marks the end.
        std::int64_t n = std::min({count, FPiece, std::int64_t(FBytes.size()) - FPosition});
        std::memcpy(buffer, FBytes.data() + FPosition, static_cast<std::size_t>(n));
        FPosition += n;
        return n;
    }
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
    // Ignores its arguments and moves nothing, so a reader gets the right bytes by reading
    // forward.
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return FPosition; }

private:
    std::string FBytes;
    std::int64_t FPiece;
    std::int64_t FPosition = 0;
};

} // namespace

// Each case lists the full scan, end token included, so a token too many or too few fails too.
TEST(TTextTokenizer, SplitsTokensByTheirFirstByte) {
    struct Case {
        const char* name;
        // A std::string rather than a char pointer, because one case holds a zero byte and gives
        // its length explicitly.
        std::string text;
        std::vector<TToken> tokens;
    };
    const Case cases[] = {
        {"property line", "  Left = 144\r\n", {{"I:Left", 1}, {"S:=", 1}, {"N:144", 1}, {"E", 2}}},
        {"identifier characters", "_a1 Z9_", {{"I:_a1", 1}, {"I:Z9_", 1}, {"E", 1}}},
        {"integers", "12 -5 007", {{"N:12", 1}, {"N:-5", 1}, {"N:007", 1}, {"E", 1}}},
        {"minus alone", "- 5", {{"N:-", 1}, {"N:5", 1}, {"E", 1}}},
        {"hexadecimal", "$90 $ $fFz", {{"N:$90", 1}, {"N:$", 1}, {"N:$fF", 1}, {"I:z", 1}, {"E", 1}}},
        {"floating numbers",
         "1.5 1E5 1e-5 1-2 1. 1e",
         {{"F:1.5", 1}, {"F:1E5", 1}, {"F:1e-5", 1}, {"F:1-2", 1}, {"F:1.", 1}, {"F:1e", 1}, {"E", 1}}},
        {"suffix letters",
         "12s 1.5f 12c 3D 4S 12cx",
         {{"F:12/s", 1},
          {"F:1.5/f", 1},
          {"F:12/c", 1},
          {"F:3/D", 1},
          {"F:4/S", 1},
          {"F:12/c", 1},
          {"I:x", 1},
          {"E", 1}}},
        {"number then identifier", "12x", {{"N:12", 1}, {"I:x", 1}, {"E", 1}}},
        {"symbols",
         "=:.,+()[]<>{}",
         {{"S:=", 1},
          {"S::", 1},
          {"S:.", 1},
          {"S:,", 1},
          {"S:+", 1},
          {"S:(", 1},
          {"S:)", 1},
          {"S:[", 1},
          {"S:]", 1},
          {"S:<", 1},
          {"S:>", 1},
          {"S:{", 1},
          {"S:}", 1},
          {"E", 1}}},
        {"line feeds count, carriage returns do not",
         "a\nb\r\nc\rd\n\n",
         {{"I:a", 1}, {"I:b", 2}, {"I:c", 3}, {"I:d", 3}, {"E", 5}}},
        {"control characters are blanks", "a\x01\x1F\tb", {{"I:a", 1}, {"I:b", 1}, {"E", 1}}},
        {"byte 0 ends the text", std::string("a\0b\nc", 5), {{"I:a", 1}, {"E", 1}}},
        {"empty text", "", {{"E", 1}}},
        {"bytes above 127 without a mark", "\xC3\xA9t", {{"S:\xC3", 1}, {"S:\xA9", 1}, {"I:t", 1}, {"E", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tokens(c.text), c.tokens);
    }
}

TEST(TTextTokenizer, DecodesStringsByTheirCodes) {
    // Byte E9 is é in windows-1252, so the expected texts hold just with this code page, whatever
    // the machine uses.
    TAnsiCodePagePin pin("windows-1252");
    struct Case {
        const char* name;
        std::string text;
        std::string token;
    };
    // Quoted pieces and # codes that touch join into one string token. A code keeps its low 16
    // bits: 65601 is 65536 + 65 and gives A, and 12345678 is hexadecimal BC614E and gives the unit
    // 614E. A # without digits gives the unit 0, so that expected text needs an explicit length of
    // 3.
    const Case cases[] = {
        {"quoted", "'Panel1'", "T:Panel1"},
        {"empty", "''", "T:"},
        {"doubled apostrophe", "'It''s'", "T:It's"},
        {"apostrophe as a code", "'It'#39's'", "T:It's"},
        {"line break codes", "'a'#13#10'b'", "T:a\r\nb"},
        {"code without digits", "#", std::string("T:\0", 3)},
        {"codes above 127", "#20445#23384", "T:保存"},
        {"low 16 bits of a large code", "#65601", "T:A"},
        {"low 16 bits beyond 32 bits", "'x'#4294967361", "T:xA"},
        {"eight digits", "#12345678", "T:\xE6\x85\x8E"},
        {"nine digits", "#123456789", "T:\xEC\xB4\x95"},
        {"leading zeros", "#00000065#000000000066", "T:AB"},
        {"five digits around 0x800", "#00233#02047#02048#65535", "T:é\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {"quoted bytes as characters beside a wide code", "'\xE9'#200", "T:éÈ"},
        {"quoted bytes as characters behind a wide code", "#200'\xE9'", "T:Èé"},
        {"UTF-8 behind a doubled apostrophe and a code", Bom + "'It''s'#9'\xC3\xA9'", "T:It's\té"},
        {"narrow bytes in the ANSI code page", "'\xE9t\xE9'", "T:été"},
        {"narrow codes in the ANSI code page", "#233", "T:é"},
        {"narrow code bytes decoded together", "#127'\xE9'", "T:\x7Fé"},
        {"UTF-8 behind the mark", Bom + "'\xC3\xA9t\xC3\xA9'", "T:été"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tokens = Tokens(c.text);
        // Guards the index below; later tokens are not compared, since each text is a single
        // string.
        ASSERT_GE(tokens.size(), 1u);
        EXPECT_EQ(tokens[0].Text, c.token);
    }
}

// The count of UTF-16 units decides the string's kind in the binary description; a surrogate code left alone is
// flagged, as it may meet its other half in the next piece of the join.
TEST(TTextTokenizer, CountsTheUnitsOfAString) {
    TAnsiCodePagePin pin("windows-1252");
    struct Case {
        const char* name;
        std::string text;
        std::size_t units;
        // True when a surrogate code has no partner beside it; a complete pair is not flagged.
        bool surrogates;
    };
    // Units are counted after decoding: the four-byte character is a surrogate pair, so with the a
    // before it the string has 3 units. An empty piece between two halves adds nothing and leaves
    // them a pair, while an x between them parts them. With two high codes and a low one, the
    // first high one stays alone and sets the flag.
    const Case cases[] = {
        {"ASCII", "'Panel'#13#10", 7, false},
        {"narrow bytes in the ANSI code page", "'\xE9t\xE9'", 3, false},
        {"four-byte character behind the mark", Bom + "'a\xF0\x9F\x98\x80'", 3, false},
        {"codes and quoted bytes", "'ab'#20445'\xE9'", 4, false},
        {"quoted bytes above 127 before a code", "'\xE9\xE0'#20445", 3, false},
        {"doubled apostrophe beside a code", "#20445'It''s'", 5, false},
        {"surrogate pair as codes", "#55357#56832", 2, false},
        {"surrogate pair around an empty piece", "#55357''#56832", 2, false},
        {"high surrogate at the end", "'x'#55357", 2, true},
        {"low surrogate apart from its high one", "#55357'x'#56832", 3, true},
        {"two high surrogates and a low one", "#55357#55357#56832", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream source;
        LoadStream(source, c.text);
        TTextTokenizer tokens(source);
        // The string queries below make sense just for a string token, so another kind ends the
        // test here.
        ASSERT_EQ(tokens.Kind(), TTokenKind::tkString);
        EXPECT_EQ(tokens.StringUnits(), c.units);
        EXPECT_EQ(tokens.StringHasSurrogates(), c.surrogates);
    }
}

TEST(TTextTokenizer, ShiftJisCodePageDecodesNarrowStrings) {
    TAnsiCodePagePin pin("Shift_JIS");
    // In Shift_JIS the bytes 82 A0 form one character, so this fails if narrow bytes are decoded
    // one at a time.
    EXPECT_EQ(Tokens("'\x82\xA0'")[0].Text, "T:あ");
}

TEST(TTextTokenizer, NonAsciiIdentifiersFollowTheUnicodeCategories) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<TToken> tokens;
    };
    // Every text starts with the UTF-8 mark, as without it bytes above 127 are plain symbols. A
    // sequence that is ill-formed or may not stand at its place falls apart into one symbol per
    // byte: the full stop E3 80 82 gives three. Scanning resumes right behind it, so a line feed
    // after a cut-off sequence still counts. Some literals are split before a b because the
    // compiler would read it as another digit of the hexadecimal escape.
    const Case cases[] = {
        {"letters", Bom + "名前 été", {{"I:名前", 1}, {"I:été", 1}, {"E", 1}}},
        {"letter number starts", Bom + "Ⅻx", {{"I:Ⅻx", 1}, {"E", 1}}},
        {"digits and marks continue", Bom + "Ａ１a\xCC\x81_", {{"I:Ａ１a\xCC\x81_", 1}, {"E", 1}}},
        {"format character continues",
         Bom + "a\xE2\x80\x8D"
               "b",
         {{"I:a\xE2\x80\x8D"
           "b",
           1},
          {"E", 1}}},
        {"a digit outside ASCII does not start", Bom + "١", {{"S:\xD9", 1}, {"S:\xA1", 1}, {"E", 1}}},
        {"a mark does not start",
         Bom + "\xCC\x81"
               "a",
         {{"S:\xCC", 1}, {"S:\x81", 1}, {"I:a", 1}, {"E", 1}}},
        {"punctuation ends an identifier",
         Bom + "a。",
         {{"I:a", 1}, {"S:\xE3", 1}, {"S:\x80", 1}, {"S:\x82", 1}, {"E", 1}}},
        {"a byte that begins no sequence",
         Bom + "a\x80"
               "b",
         {{"I:a", 1}, {"S:\x80", 1}, {"I:b", 1}, {"E", 1}}},
        {"overlong sequence", Bom + "\xC0\xAF", {{"S:\xC0", 1}, {"S:\xAF", 1}, {"E", 1}}},
        {"encoded surrogate", Bom + "\xED\xA0\x80", {{"S:\xED", 1}, {"S:\xA0", 1}, {"S:\x80", 1}, {"E", 1}}},
        {"truncated at the end", Bom + "a\xE5\x90", {{"I:a", 1}, {"S:\xE5", 1}, {"S:\x90", 1}, {"E", 1}}},
        {"truncated before a line feed", Bom + "\xE5\x90\nb", {{"S:\xE5", 1}, {"S:\x90", 1}, {"I:b", 2}, {"E", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tokens(c.text), c.tokens);
    }
}

TEST(TTextTokenizer, IllFormedUtf8InStringsBecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::string token;
    };
    // Bytes EF BF BD are U+FFFD, the replacement character. The cut-off pair E5 90 becomes one
    // replacement, not two, and the text behind it survives. A cut-off sequence does not swallow
    // the closing apostrophe. Each quoted piece is decoded by itself, so C3 before #65 is replaced
    // and the A stays.
    const Case cases[] = {
        {"stray continuation byte",
         Bom + "'a\x80"
               "b'",
         "T:a\xEF\xBF\xBD"
         "b"},
        {"truncated sequence", Bom + "'\xE5\x90x'", "T:\xEF\xBF\xBDx"},
        {"truncated at the closing apostrophe", Bom + "'\xE5'", "T:\xEF\xBF\xBD"},
        {"split across a code piece", Bom + "'\xC3'#65",
         "T:\xEF\xBF\xBD"
         "A"},
        {"well formed", Bom + "'\xF0\x9F\x98\x80'", "T:\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tokens(c.text)[0].Text, c.token);
    }
}

TEST(TTextTokenizer, EachMaximalSubpartInAStringBecomesOneReplacement) {
    for (const auto& c : IllFormedUtf8Cases()) {
        SCOPED_TRACE(c.Name);
        // The table holds its expected text in UTF-16, whereas Describe spells strings in UTF-8,
        // hence the conversion.
        EXPECT_EQ(Tokens(Bom + StringTokenOf(c.Bytes))[0].Text, "T:" + Utf16ToUtf8(c.Replaced));
    }
}

TEST(TTextTokenizer, RefusesWhatNoTokenCanBe) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"UTF-16 little-endian mark",
         "\xFF\xFE"
         "o\0b\0",
         "1 行で ANSI または UTF8 エンコーディングが必要です"},
        {"UTF-16 big-endian mark", "\xFE\xFF\0o", "1 行で ANSI または UTF8 エンコーディングが必要です"},
        {"string open at a line feed", "a\n  'abc\n'", "2 行で 文字列定数が無効です"},
        {"string open at a carriage return", "'abc\r\n", "1 行で 文字列定数が無効です"},
        {"string open at the end", "\n\n'abc", "3 行で 文字列定数が無効です"},
        {"string open at a byte 0", std::string("'ab\0c'", 6), "1 行で 文字列定数が無効です"},
        {"second piece open", "'a''", "1 行で 文字列定数が無効です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(ScanAll(c.text), EParserError, c.message);
    }
}

TEST(TTextTokenizer, LinesHoldAtMost4094BytesBeforeTheirLineFeed) {
    struct Case {
        const char* name;
        std::string text;
        // Null means the text must scan without an error.
        const char* message;
    };
    // Builds a line of exactly the given length, blanks and then one identifier. The length must
    // be at least 1, as the subtraction is unsigned and would wrap round.
    auto line = [](std::size_t bytes) { return std::string(bytes - 1, ' ') + "x"; };
    const Case cases[] = {
        {"4094 bytes on the first line", line(4094) + "\nend", nullptr},
        {"4095 bytes on the first line", line(4095) + "\nend", "1 行で 行が長すぎます"},
        {"the mark counts toward line 1", Bom + line(4091) + "\nend", nullptr},
        {"the mark and 4092 bytes", Bom + line(4092) + "\nend", "1 行で 行が長すぎます"},
        {"4094 bytes on line 3", "a\nb\n" + line(4094) + "\nc", nullptr},
        {"4095 bytes on line 3", "a\nb\n" + line(4095) + "\nc", "3 行で 行が長すぎます"},
        {"4094 bytes on the last line", "a\n" + line(4094), nullptr},
        {"4095 bytes on the last line", "a\n" + line(4095), "2 行で 行が長すぎます"},
        {"a long line deep in the text", std::string(10000, '\n') + line(5000), "10001 行で 行が長すぎます"},
        {"many short lines", std::string(100000, '\n') + "z", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.message)
            EXPECT_THROW_MSG(ScanAll(c.text), EParserError, c.message);
        else
            EXPECT_NO_THROW(ScanAll(c.text));
    }
}

TEST(TTextTokenizer, ReadsTheSameFromASourceThatTrickles) {
    // The first lines bring in symbols, joined strings and a float with a suffix; the 400
    // properties below make the text longer than 6500 bytes, so it takes many reads.
    std::string text = "object A: TA\n  S = 'x'#13 + 'y'\n  F = 1.5E3s\n";
    for (int i = 0; i < 400; ++i) text += "  Name" + std::to_string(i) + " = " + std::to_string(i * 7) + "\n";
    text += "end\n";
    TMemoryStream whole;
    LoadStream(whole, text);
    TTextTokenizer expected(whole);
    // Pieces of 3 bytes end inside tokens: the word object alone spans two reads.
    TTrickleStream trickle(text, 3);
    TTextTokenizer actual(trickle);
    for (;;) {
        // Asserts rather than expects, because once the two scans differ every later comparison
        // would fail too. It also keeps the end test below valid for both, although it looks at
        // one.
        ASSERT_EQ(Describe(actual), Describe(expected));
        ASSERT_EQ(actual.Line(), expected.Line());
        if (expected.Kind() == TTokenKind::tkEndOfText) break;
        expected.Next();
        actual.Next();
    }
}

TEST(TTextTokenizer, DottedPartsFollowDirectly) {
    struct Case {
        const char* name;
        std::string text;
        std::string name_;
        std::string next;
    };
    // The point must touch the part before it. With a blank in between, the name stays a and the
    // point is left as a symbol of its own.
    const Case cases[] = {
        {"two parts", "Form1.Button1 x", "Form1.Button1", "I:x"},
        {"three parts", "a.b_1.c\n", "a.b_1.c", "E"},
        {"blank before the point", "a .b", "a", "S:."},
        {"UTF-8 part", Bom + "a.名前", "a.名前", "E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream source;
        LoadStream(source, c.text);
        TTextTokenizer tokens(source);
        std::string name(tokens.Text());
        // The call in the condition does the work: it adds a point and the next part to the name
        // and returns false when no point follows directly. For a.b_1.c it succeeds twice and then
        // stops.
        while (tokens.AppendDottedPart(name)) {
        }
        EXPECT_EQ(name, c.name_);
        // The appended parts are used up by now, so one step leads to the token behind the whole
        // name.
        tokens.Next();
        EXPECT_EQ(Describe(tokens), c.next);
    }
    // Once a point touches the name, an identifier must touch the point. A blank, the end, a digit
    // or a second point there is an error, not the end of the name.
    for (const char* text : {"a. b", "a.", "a.1", "a..b"}) {
        SCOPED_TRACE(text);
        TMemoryStream source;
        LoadStream(source, text);
        TTextTokenizer tokens(source);
        std::string name;
        EXPECT_THROW_MSG(tokens.AppendDottedPart(name), EParserError, "1 行で 識別子が必要です");
    }
}

// Every byte value, in upper and lower case, in runs that are no multiple of sixteen digits.
std::string AllBytePairs(std::string& bytes) {
    // Index 0 is upper case and index 1 lower case, picked by the comparisons below.
    const char* digits[] = {"0123456789ABCDEF", "0123456789abcdef"};
    std::string text = "{";
    for (int value = 0; value < 256; ++value) {
        // The high digit is lower case when the value divides by 3, the low one when it divides by
        // 5. So 171 is written aB, and pairs of mixed case occur.
        text += digits[value % 3 == 0][value >> 4];
        text += digits[value % 5 == 0][value & 15];
        // Breaks after 36, 73 and so on, giving runs of 37 pairs or 74 digits and a last run of 34
        // pairs or 68 digits.
        if (value % 37 == 36) text += "\n  ";
        // Appends the expected byte, so the caller must pass an empty string.
        bytes += static_cast<char>(value);
    }
    return text + "}";
}

TEST(TTextTokenizer, ReadsHexadecimalPairs) {
    std::string allBytes;
    // Must run before the table below, which copies both strings.
    std::string allPairs = AllBytePairs(allBytes);
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
        const char* message;
    };
    // Blanks and line breaks may stand between pairs but not inside one. An error names the line
    // reached: 3 after two line feeds, and 2 where the 0 stands apart from its A. The long runs
    // put the bad digit behind 40 good ones, or leave a single digit over after 16 pairs.
    const Case cases[] = {
        {"pairs with blanks", "{0A 0b\n  ff}x", "\x0A\x0B\xFF", nullptr},
        {"no pairs", "{}", "", nullptr},
        {"touching pairs", "{010AFF}", "\x01\x0A\xFF", nullptr},
        {"blank inside a pair", "{0 A}", "", "1 行で バイナリ値が無効です"},
        {"not a digit", "{0G}", "", "1 行で バイナリ値が無効です"},
        {"odd digit at the end", "{0A0}", "", "1 行で バイナリ値が無効です"},
        {"end of text", "{0A\n\n", "", "3 行で バイナリ値が無効です"},
        {"line break inside a pair", "{\n0\nA}", "", "2 行で バイナリ値が無効です"},
        {"every byte value", allPairs, allBytes, nullptr},
        {"not a digit far into a run", "{" + std::string(40, 'a') + "g" + std::string(9, 'a') + "}", "",
         "1 行で バイナリ値が無効です"},
        {"odd digit behind a long run", "{" + std::string(33, 'F') + "}", "", "1 行で バイナリ値が無効です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream source;
        LoadStream(source, c.text);
        TTextTokenizer tokens(source);
        std::string bytes;
        // A failing case checks just the message; the bytes gathered before the error are not
        // compared.
        if (c.message) {
            EXPECT_THROW_MSG(tokens.ReadBinary(bytes), EParserError, c.message);
            continue;
        }
        // The tokenizer stands on the opening brace here, as construction has read the first
        // token.
        tokens.ReadBinary(bytes);
        EXPECT_EQ(bytes, c.bytes);
    }
}
