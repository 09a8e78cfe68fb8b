/*
 * Holds the conversions between UTF-8 and UTF-16 to fixed tables, shared case lists and, for
 * random bytes, to ReferenceUtf8ToUtf16. The same input often goes through several functions, so
 * that a predicted length, an append or a well-formedness answer that strays from the plain
 * conversion shows up. Further tests cover the checked decoder, the surrogate helpers and the two
 * identifier rules. The tests share no state of their own and need no order.
 */
#include "paneldesc/core/Unicode.h"

#include "IllFormedUtf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

TEST(Unicode, ConvertsBetweenUtf8AndUtf16) {
    EXPECT_EQ(Utf8ToUtf16("保存"), u"保存");
    EXPECT_EQ(Utf16ToUtf8(u"保存"), "保存");
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\U0001F600"));
    // The surrogate pair counts as one sequence of four bytes, not as two of three.
    EXPECT_EQ(Utf8LengthOfUtf16(u"a保\U0001F600"), 1u + 3u + 4u);
    // One unit each for the first two characters and a surrogate pair for the last: 1 + 1 + 2.
    EXPECT_EQ(Utf16LengthOfUtf8("a保\xF0\x9F\x98\x80"), 4u);
}

TEST(Unicode, IllFormedInputBecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string input;
        std::u16string expected;
    };
    // The number of U+FFFD matters as much as their presence. E4 BF is a valid beginning cut short
    // and gives one. C0 and F5 begin nothing valid, and ED may not be followed by A0, so there
    // each byte gives its own.
    const Case cases[] = {
        {"lone continuation", "\x80", u"\uFFFD"},
        {"truncated at end", "a\xE4\xBF", u"a\uFFFD"},
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToUtf16(c.input), c.expected);
    }
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Unicode, SameTextIgnoresOnlyAsciiCase) {
    EXPECT_TRUE(SameText("Panel1", "PANEL1"));
    EXPECT_FALSE(SameText("Panel1", "Panel2"));
    // These are a-umlaut in lower and upper case: beyond ASCII, a difference in case alone keeps
    // texts different.
    EXPECT_FALSE(SameText("\xC3\xA4", "\xC3\x84"));
}

TEST(Unicode, AppendsUtf16AndTellsWellFormedUtf8) {
    struct Case {
        const char* name;
        std::string utf8;
        bool wellFormed;
    };
    // U+FFFD written in the input is well-formed, so the check cannot simply look for replacement
    // characters in the converted text.
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII", "Panel1", true},
        {"Japanese", "保存", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"U+FFFD itself", "\xEF\xBF\xBD", true},
        {"lone continuation byte", "a\x80", false},
        {"cut sequence", "\xE4\xBF", false},
        {"overlong", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsWellFormedUtf8(c.utf8), c.wellFormed);
        // Starting from a text that is not empty shows that appending keeps what was there.
        std::u16string out = u"x";
        AppendUtf8ToUtf16(out, c.utf8);
        std::u16string expected = u"x";
        expected += Utf8ToUtf16(c.utf8);
        EXPECT_EQ(out, expected);
    }
}

TEST(Unicode, IsAsciiFindsAByteAbove127AtAnyPlace) {
    // Lengths up to 20 go past 8 and 16, so a scan that works in blocks would meet the byte both
    // inside a block and in the tail.
    for (std::size_t length = 0; length <= 20; ++length) {
        std::string text(length, 'a');
        SCOPED_TRACE(length);
        EXPECT_TRUE(IsAscii(text));
        for (std::size_t at = 0; at < length; ++at) {
            std::string high = text;
            // 0x80 is the lowest byte that is not ASCII; only its top bit is set.
            high[at] = '\x80';
            EXPECT_FALSE(IsAscii(high)) << "at " << at;
        }
    }
}

TEST(Unicode, Utf16ToUtf8AndItsLengthAgree) {
    struct Case {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    };
    // Each unpaired surrogate becomes EF BF BD. Of two highs before a low, the first is replaced
    // and the second still joins the low. The literals ending before a b are split because b is a
    // hex digit and would be read into the escape.
    const Case cases[] = {
        {"empty", u"", ""},
        {"ASCII", u"Panel1", "Panel1"},
        {"two bytes", u"caf\u00E9", "caf\xC3\xA9"},
        {"three bytes", u"\u4FDD\u5B58", "\xE4\xBF\x9D\xE5\xAD\x98"},
        {"pair", u"a\U0001F600b",
         "a\xF0\x9F\x98\x80"
         "b"},
        {"lone high at the end", std::u16string(u"a") + char16_t(0xD83D), "a\xEF\xBF\xBD"},
        {"lone low", std::u16string(1, char16_t(0xDE00)) + u"b",
         "\xEF\xBF\xBD"
         "b"},
        {"high before ASCII", std::u16string(1, char16_t(0xD83D)) + u"x", "\xEF\xBF\xBDx"},
        {"two highs then a low", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
        // The length must count the replacements too: a lone surrogate takes three bytes.
        EXPECT_EQ(Utf8LengthOfUtf16(c.utf16), c.utf8.size());
        std::string appended = "x", expected = "x";
        AppendUtf16ToUtf8(appended, c.utf16);
        expected += c.utf8;
        EXPECT_EQ(appended, expected);
    }
}

TEST(Unicode, EachMaximalSubpartOfIllFormedUtf8BecomesOneReplacement) {
    for (const auto& c : IllFormedUtf8Cases()) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Utf8ToUtf16(c.Bytes), c.Replaced);
        EXPECT_EQ(Utf16LengthOfUtf8(c.Bytes), c.Replaced.size());
        EXPECT_FALSE(IsWellFormedUtf8(c.Bytes));
        std::u16string appended = u"x";
        AppendUtf8ToUtf16(appended, c.Bytes);
        EXPECT_EQ(appended, u"x" + c.Replaced);
    }
    for (const auto& c : WellFormedUtf8Cases()) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Utf8ToUtf16(c.Bytes), c.Replaced);
        EXPECT_TRUE(IsWellFormedUtf8(c.Bytes));
        // Only well-formed bytes survive the way there and back; a replaced part would return as
        // EF BF BD.
        EXPECT_EQ(Utf16ToUtf8(c.Replaced), c.Bytes);
    }
}

// The checked decoder reads nothing at or behind the end it is given: each case is decoded from a copy that ends
// where the bytes end, so that the address sanitizer sees a read beyond them.
TEST(Unicode, TheCheckedDecoderStopsAtTheEnd) {
    for (const auto& c : IllFormedUtf8Cases()) {
        SCOPED_TRACE(c.Name);
        // Cutting at every length also makes sequences that end too early out of cases that are
        // ill-formed for another reason.
        for (std::size_t cut = 1; cut <= c.Bytes.size(); ++cut) {
            const auto bytes = std::make_unique<unsigned char[]>(cut);
            std::memcpy(bytes.get(), c.Bytes.data(), cut);
            std::u16string units;
            for (const unsigned char* s = bytes.get(); s != bytes.get() + cut;) {
                const TUtf8Step step = DecodeUtf8(s, bytes.get() + cut);
                // A step of 0 would keep the loop from ending, and one beyond the rest would carry
                // s past the end that the loop compares with. Both are therefore ASSERTs, which
                // leave the test at once.
                ASSERT_GE(step.Length, 1u);
                ASSERT_LE(step.Length, static_cast<std::size_t>(bytes.get() + cut - s));
                s += step.Length;
                if (step.Value < 0x10000) {
                    units += static_cast<char16_t>(step.Value);
                } else {
                    units += HighSurrogateOf(step.Value);
                    units += LowSurrogateOf(step.Value);
                }
            }
            EXPECT_EQ(units, Utf8ToUtf16(c.Bytes.substr(0, cut)));
        }
    }
}

TEST(Unicode, SurrogatesSplitAndJoin) {
    // The first and the last code point that need a pair, D800 DC00 and DBFF DFFF, with one
    // between them.
    for (char32_t c : {U'\U00010000', U'\U0001F600', U'\U0010FFFF'}) {
        const char16_t high = HighSurrogateOf(c), low = LowSurrogateOf(c);
        EXPECT_TRUE(IsHighSurrogate(high));
        EXPECT_TRUE(IsLowSurrogate(low));
        EXPECT_EQ(JoinSurrogates(high, low), c);
    }
    EXPECT_FALSE(IsSurrogate(0xD7FF));
    EXPECT_TRUE(IsSurrogate(0xD800));
    EXPECT_TRUE(IsSurrogate(0xDFFF));
    EXPECT_FALSE(IsSurrogate(0xE000));
    // The low 16 bits are D800, so a check that cut the value to 16 bits would wrongly accept it.
    EXPECT_FALSE(IsSurrogate(0x1D800));
}

TEST(Unicode, TheTwoIdentifierRulesAgreeOnAsciiAndDifferBeyondIt) {
    for (char32_t c = 0; c < 0x80; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_EQ(IsReaderIdentifierStart(c), letter);
        EXPECT_EQ(IsComponentNameStart(c), letter);
        EXPECT_EQ(IsReaderIdentifierPart(c), letter || digit);
        EXPECT_EQ(IsComponentNamePart(c), letter || digit);
    }
    // A letter and a decimal digit of another script: the same for both.
    EXPECT_TRUE(IsReaderIdentifierStart(U'\u00E9') && IsComponentNameStart(U'\u00E9'));
    EXPECT_TRUE(IsReaderIdentifierPart(U'\u0663') && IsComponentNamePart(U'\u0663'));
    // A letter number (Roman numeral twelve) begins only an identifier of the reader.
    EXPECT_TRUE(IsReaderIdentifierStart(U'\u216B'));
    EXPECT_FALSE(IsComponentNameStart(U'\u216B'));
    // A combining acute accent, a connector and a zero-width joiner go on only an identifier of the reader.
    for (char32_t c : {U'\u0301', U'\u203F', U'\u200D'}) {
        EXPECT_TRUE(IsReaderIdentifierPart(c));
        EXPECT_FALSE(IsComponentNamePart(c));
    }
}

TEST(Unicode, RandomBytesDecodeAsThePlainRuleSays) {
    // The seed is fixed and mt19937 gives the same sequence everywhere, so the string number in a
    // failure is enough to find the input again.
    std::mt19937 random(20260511);
    // About half of the bytes come from this list, since evenly drawn bytes would seldom form
    // longer sequences. It favors the edges of ranges, such as 9F and A0 on either side of the
    // limit for the byte after ED.
    const unsigned char typical[] = {'a',  0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2,
                                     0xDF, 0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};
    for (int i = 0; i < 20000; ++i) {
        std::string bytes(random() % 24, 'x');
        for (char& b : bytes)
            b = static_cast<char>(random() % 2 ? typical[random() % std::size(typical)] : random() % 256);
        SCOPED_TRACE(testing::Message() << "string " << i);
        const std::u16string expected = ReferenceUtf8ToUtf16(bytes);
        ASSERT_EQ(Utf8ToUtf16(bytes), expected);
        ASSERT_EQ(Utf16LengthOfUtf8(bytes), expected.size());
        // Bytes are well-formed exactly when they come back unchanged, because a replacement never
        // equals the ill-formed bytes it stands for.
        ASSERT_EQ(IsWellFormedUtf8(bytes), Utf16ToUtf8(expected) == bytes);
    }
}
