#include "paneldesc/core/Unicode.h"

#include <gtest/gtest.h>

TEST(Unicode, ConvertsBetweenUtf8AndUtf16) {
    EXPECT_EQ(Utf8ToUtf16("保存"), u"保存");
    EXPECT_EQ(Utf16ToUtf8(u"保存"), "保存");
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\U0001F600"));
    EXPECT_EQ(Utf8LengthOfUtf16(u"a保\U0001F600"), 1u + 3u + 4u);
    EXPECT_EQ(Utf16LengthOfUtf8("a保\xF0\x9F\x98\x80"), 4u);
}

TEST(Unicode, IllFormedInputBecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string input;
        std::u16string expected;
    };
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
    EXPECT_FALSE(SameText("\xC3\xA4", "\xC3\x84"));
}

TEST(Unicode, AppendsUtf16AndTellsWellFormedUtf8) {
    struct Case {
        const char* name;
        std::string utf8;
        bool wellFormed;
    };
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
        std::u16string out = u"x";
        AppendUtf8ToUtf16(out, c.utf8);
        std::u16string expected = u"x";
        expected += Utf8ToUtf16(c.utf8);
        EXPECT_EQ(out, expected);
    }
}

TEST(Unicode, IsAsciiFindsAByteAbove127AtAnyPlace) {
    for (std::size_t length = 0; length <= 20; ++length) {
        std::string text(length, 'a');
        SCOPED_TRACE(length);
        EXPECT_TRUE(IsAscii(text));
        for (std::size_t at = 0; at < length; ++at) {
            std::string high = text;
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
    const Case cases[] = {
        {"empty", u"", ""},
        {"ASCII", u"Panel1", "Panel1"},
        {"two bytes", u"caf\u00E9", "caf\xC3\xA9"},
        {"three bytes", u"\u4FDD\u5B58", "\xE4\xBF\x9D\xE5\xAD\x98"},
        {"pair", u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b"},
        {"lone high at the end", std::u16string(u"a") + char16_t(0xD83D), "a\xEF\xBF\xBD"},
        {"lone low", std::u16string(1, char16_t(0xDE00)) + u"b", "\xEF\xBF\xBD" "b"},
        {"high before ASCII", std::u16string(1, char16_t(0xD83D)) + u"x", "\xEF\xBF\xBDx"},
        {"two highs then a low", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(Utf8LengthOfUtf16(c.utf16), c.utf8.size());
        std::string appended = "x", expected = "x";
        AppendUtf16ToUtf8(appended, c.utf16);
        expected += c.utf8;
        EXPECT_EQ(appended, expected);
    }
}
