// String tokens as the tokenizer decodes them in blocks, at every vector level this machine runs, held against a
// plain model of what a token means: every code gives its number's low 16 bits; with a code of 128 or more each
// quoted byte is the character of its number, else the quoted bytes and codes are text of the text's encoding.
#include "IllFormedUtf8.h"
#include "TestSupport.h"
#include "paneldesc/core/AnsiCodePage.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Unicode.h"
#include "paneldesc/core/VectorLevel.h"
#include "paneldesc/textreader/JoinedText.h"
#include "paneldesc/textreader/TextTokenizer.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// A piece of a string token: a code's digits, or a quoted piece's bytes (apostrophes doubled when it is written).
struct TPiece {
    bool Code;
    std::string Text;
};

// Sets the pieces side by side without blanks or "+", so that they read as one token: the quoted
// It's and the code 13 give 'It''s'#13. Callers must not pass two quoted pieces in a row, since
// 'a''b' reads back as one piece with an apostrophe inside.
std::string TokenText(const std::vector<TPiece>& pieces) {
    std::string text;
    for (const TPiece& piece : pieces) {
        if (piece.Code) {
            text += '#' + piece.Text;
            continue;
        }
        text += '\'';
        for (char c : piece.Text) text += c == '\'' ? std::string("''") : std::string(1, c);
        text += '\'';
    }
    return text;
}

// Works in two passes, since a code at the very end changes what the quoted bytes ahead of it
// mean: \xC3\xA9 alone is the one unit 00E9 in UTF-8, but with #20445 behind it the two units 00C3
// and 00A9.
std::u16string ModelUnits(const std::vector<TPiece>& pieces, bool utf8) {
    bool wide = false;
    // More than seven digits make the token wide whatever their value, so 0000065 stays narrow
    // while 00000000065 does not. The length test also keeps long numbers from std::stoul, and the
    // "0" in front gives it something to read when a code has no digits.
    for (const TPiece& piece : pieces)
        if (piece.Code && (piece.Text.size() > 7 || std::stoul("0" + piece.Text) >= 128)) wide = true;
    std::u16string units;
    // Narrow codes and quoted bytes are decoded together at the end, so a sequence left open by a
    // quoted piece, such as \xE3\x81 before #98, is judged with the byte that follows it.
    std::string bytes;
    for (const TPiece& piece : pieces) {
        if (piece.Code) {
            // Wrapping at 32 bits does no harm, as the low 16 bits stay right for any number of
            // digits: 65601 gives 65601 - 65536 = 65, the letter A.
            std::uint32_t low = 0;
            for (char c : piece.Text) low = low * 10 + static_cast<std::uint32_t>(c - '0');
            if (wide)
                units += static_cast<char16_t>(low & 0xFFFF);
            else
                bytes += static_cast<char>(low);
        } else if (wide) {
            // The step through unsigned char keeps \xE9 at 00E9; a signed char would be widened
            // with its sign to FFE9.
            for (char c : piece.Text) units += static_cast<char16_t>(static_cast<unsigned char>(c));
        } else {
            bytes += piece.Text;
        }
    }
    return wide ? units : utf8 ? Utf8ToUtf16(bytes) : AnsiToUtf16(bytes);
}

// A high half directly before a low one is stepped over as a pair; what else lies in the surrogate
// range is lone. In D83D D83D DE00 the first unit is lone and the other two are a pair.
bool HasLoneSurrogate(std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            ++i;
            continue;
        }
        if (IsSurrogate(units[i])) return true;
    }
    return false;
}

// The vector level is shared state that outlasts a test. FBefore takes the level in force when the
// fixture is built, and TearDown puts it back, also after a failed assertion.
class StringBlocks : public ::testing::Test {
protected:
    void TearDown() override { SetVectorLevel(FBefore); }

    static std::vector<TVectorLevel> Levels() { return RunnableVectorLevels(); }

    // The token behind indent blanks, and the one behind it, at each level.
    static void ExpectToken(const std::vector<TPiece>& pieces, std::size_t indent, bool utf8) {
        const std::string text = (utf8 ? Bom : "") + std::string(indent, ' ') + TokenText(pieces) + " x\n";
        const std::u16string units = ModelUnits(pieces, utf8);
        for (TVectorLevel level : Levels()) {
            // Building the trace also switches the level, so it has to stay ahead of the
            // tokenizer, whose constructor already reads the first token.
            SCOPED_TRACE(std::string(VectorLevelName(SetVectorLevel(level))) + " at " + std::to_string(indent) + ": " +
                         text);
            TMemoryStream source;
            LoadStream(source, text);
            TTextTokenizer tokens(source);
            ASSERT_EQ(tokens.Kind(), TTokenKind::tkString);
            std::u16string joined;
            AppendJoinedToUtf16(joined, tokens.StringText());
            EXPECT_EQ(joined, units);
            EXPECT_EQ(tokens.StringUnits(), units.size());
            // A joined pair does not count here: #55357#56832 expects false, #55357 by itself
            // true.
            EXPECT_EQ(tokens.StringHasSurrogates(), HasLoneSurrogate(units));
            // The word behind the token shows that reading stopped exactly at the token's end.
            tokens.Next();
            EXPECT_TRUE(tokens.IsWord("x"));
        }
    }

    TVectorLevel FBefore = ActiveVectorLevel();
};

TEST_F(StringBlocks, TokensCutByBlocksAtEveryPlace) {
    // 55357 and 56832 are D83D and DE00, the halves of one character; 120893 and 122368 are the
    // same numbers plus 65536 and so give the same pair. An empty quoted piece between the halves
    // leaves them a pair, while the letter a between them leaves both lone.
    const std::vector<std::vector<TPiece>> cases = {
        {{false, "It's a panel's caption, long enough to reach past a block of sixty-four bytes"}},
        {{true, "20445"}, {true, "55357"}, {true, "56832"}, {false, "'"}, {true, "13"}, {true, "10"}},
        {{false, std::string(60, 'a')}, {true, "55357"}, {true, "56832"}, {true, "233"}},
        {{false, std::string(58, 'b')}, {true, "55357"}, {false, ""}, {true, "56832"}},
        {{false, std::string(61, '\'')}, {true, "9"}, {false, "''"}},
        {{true, "0000065"}, {true, ""}, {true, "65601"}, {true, "1114111"}, {false, "x"}},
        {{true, "00000000065"}, {false, "eight digits and more go piece by piece"}},
        {{false, "\xC3\xA9t\xC3\xA9 "}, {true, "65"}, {false, std::string(70, 'c') + "\xF0\x9F\x98\x80"}},
        {{false, "\xE9\xE0 quoted beside a wide code"}, {true, "20445"}},
        {{false, "a\xE3\x81"}, {true, "98"}, {false, "\xED\xA0\x80 \xF4\x90\x80\x80 \xC0\xAF"}},
        // Codes of every length, surrogates among them, more and fewer than a block's lanes hold.
        {{true, "0055357"}, {true, "0056832"}, {true, "120893"}, {true, "122368"}, {true, ""}, {true, "56832"}},
        {{true, "56320"},
         {true, "55296"},
         {true, "56319"},
         {true, "57343"},
         {true, "56319"},
         {false, "''"},
         {true, "56320"},
         {true, "55296"},
         {true, "9999999"},
         {true, "2047"},
         {true, "2048"},
         {true, "65535"}},
        {{true, "9"},     {true, "9"}, {true, "9"}, {true, "9"}, {true, "9"}, {true, "9"}, {true, "9"}, {true, "9"},
         {true, "9"},     {true, "9"}, {true, "9"}, {true, "9"}, {true, "9"}, {true, "9"}, {true, "9"}, {true, "55357"},
         {true, "56832"}, {true, "9"}, {true, "9"}, {true, "9"}, {true, "9"}, {true, "9"}, {true, "9"}},
        {{true, "55357"},
         {false, "a"},
         {true, "56832"},
         {true, "55357"},
         {false, ""},
         {true, "55357"},
         {false, ""},
         {true, "56832"},
         {true, "56832"},
         {false, std::string(50, 'd')}},
    };
    // Eighty indents are more than the sixty-four bytes of a block, so the borders between pieces
    // come to lie at every offset within one.
    for (const auto& pieces : cases)
        for (std::size_t indent = 0; indent < 80; ++indent)
            for (bool utf8 : {false, true}) ExpectToken(pieces, indent, utf8);
}

TEST_F(StringBlocks, RandomTokensMatchTheModel) {
    std::mt19937 random(20240611);
    const std::vector<std::string> words = {"Panel",        "It's",
                                            "''",           "\xE4\xBF\x9D\xE5\xAD\x98",
                                            "caf\xC3\xA9",  "\xF0\x9F\x98\x80",
                                            "\xC3",         "\x80\xBF",
                                            "\xEF\xBF\xBD", "#12",
                                            "$1+2"};
    const std::vector<std::string> codes = {"13",     "10",     "9",       "0",     "39",     "127",     "128",
                                            "233",    "2047",   "2048",    "20445", "55357",  "56832",   "56320",
                                            "65535",  "65536",  "99999",   "",      "000233", "1000000", "9999999",
                                            "120893", "122368", "0056832", "7"};
    for (int round = 0; round < 3000; ++round) {
        std::vector<TPiece> pieces;
        const int count = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < count; ++k) {
            if (random() % 2 == 0) {
                pieces.push_back({true, codes[random() % codes.size()]});
                continue;
            }
            std::string text;
            for (int w = static_cast<int>(random() % 6); w > 0; --w) text += words[random() % words.size()];
            // Two quoted pieces side by side would read as one with an apostrophe between them.
            if (!pieces.empty() && !pieces.back().Code)
                pieces.back().Text += text;
            else
                pieces.push_back({false, text});
        }
        ExpectToken(pieces, random() % 64, random() % 2 == 0);
    }
}

TEST_F(StringBlocks, RawUtf8IsCheckedAsTheDecoderReplaces) {
    for (const TIllFormedUtf8& c : IllFormedUtf8Cases()) {
        SCOPED_TRACE(c.Name);
        // These three bytes cannot stand inside a quoted piece, so cases that hold them are left
        // out. The length 3 keeps the byte 0 in the searched set, where it would otherwise end the
        // literal.
        if (c.Bytes.find_first_of(std::string("\n\r\0", 3)) != std::string::npos) continue;
        // Long runs put the ill-formed bytes at every place of a block.
        for (std::size_t before : {0, 1, 29, 30, 31, 32, 61, 62, 63, 64, 65, 100})
            ExpectToken({{false, std::string(before, 'a') + c.Bytes + "z"}}, 0, true);
    }
}

// The constructor reads the first token, so a single Next() already reaches the second, the one
// meant to throw.
void ScanTwoTokens(const std::string& text) {
    TMemoryStream source;
    LoadStream(source, text);
    TTextTokenizer tokens(source);
    tokens.Next();
}

TEST_F(StringBlocks, AQuotedPieceMustCloseOnItsLine) {
    // The 2 is the line on which the piece opens; a line feed that stops the piece must not be
    // counted, or the message would say 3.
    const std::string message = Format(Messages::SParseError, {Messages::SInvalidString, std::int64_t{2}});
    for (const std::string& stop : {std::string("\n"), std::string("\r"), std::string(1, '\0')})
        for (std::size_t length : {0, 1, 62, 63, 64, 65, 130}) {
            // The apostrophe behind the stopping byte would close the piece if that byte were
            // passed over, so a missed stop shows as a missing exception.
            const std::string text = "x\n  '" + std::string(length, 'a') + stop + "'\n";
            for (TVectorLevel level : Levels()) {
                SCOPED_TRACE(std::string(VectorLevelName(SetVectorLevel(level))) + ": " + text);
                EXPECT_THROW_MSG(ScanTwoTokens(text), EParserError, message);
            }
        }
}

} // namespace
