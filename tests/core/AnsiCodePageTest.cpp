/*
 * Checks how the code page is chosen from the locale and how text is converted through it in both
 * directions. TAnsiCodePagePin fixes the code page for a scope, so results don't depend on the
 * machine's locale; when the scope ends, the environment's choice applies again. Bytes that can't
 * be decoded become U+FFFD, and characters that can't be encoded become a question mark.
 */
#include "paneldesc/core/AnsiCodePage.h"
#include "IllFormedUtf8.h"
#include "TestSupport.h"
#include "paneldesc/core/TextDecoding.h"
#include "paneldesc/core/Unicode.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(AnsiCodePage, Utf8StandsInForUtf8AsciiAndUnknownLocales) {
    for (const char* locale : {"C", "POSIX", "C.UTF-8", "xx_XX.NoSuchCharset", "no-such-locale"}) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(AnsiCodePageOfLocale(locale), "UTF-8");
    }
}

TEST(AnsiCodePage, TheEnvironmentChoiceHoldsUntilPinned) {
    EXPECT_EQ(AnsiCodePageName(), AnsiCodePageOfLocale(""));
    {
        TAnsiCodePagePin pin("windows-1252");
        EXPECT_EQ(AnsiCodePageName(), "windows-1252");
        EXPECT_FALSE(AnsiCodePageIsUtf8());
    }
    EXPECT_EQ(AnsiCodePageName(), AnsiCodePageOfLocale(""));
    // An unknown name must throw and leave the current choice untouched.
    EXPECT_THROW(SetAnsiCodePageForTesting("no-such-code-page"), std::invalid_argument);
    EXPECT_EQ(AnsiCodePageName(), AnsiCodePageOfLocale(""));
}

TEST(AnsiCodePage, ConvertsThroughTheCodePage) {
    struct Case {
        const char* codePage;
        std::string bytes;
        std::u16string text;
    };
    // Each pair is checked in both directions, so it must survive the round trip. The "a" after
    // \xA0 is a separate literal because it would otherwise be read as another hex digit.
    const Case cases[] = {
        {"windows-1252", "caf\xE9 \x80", u"café €"},
        {"windows-1252", "plain", u"plain"},
        {"Shift_JIS", "\x96\xBC\x91\x4F", u"名前"},
        {"Shift_JIS",
         "\x82\xA0"
         "a",
         u"あa"},
        {"UTF-8", "\xE5\x90\x8D", u"名"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        TAnsiCodePagePin pin(c.codePage);
        EXPECT_EQ(AnsiToUtf16(c.bytes), c.text);
        EXPECT_EQ(Utf16ToAnsi(c.text), c.bytes);
    }
}

TEST(AnsiCodePage, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    TAnsiCodePagePin pin("windows-1252");
    EXPECT_EQ(Utf16ToAnsi(u"aあb"), "a?b");
}

TEST(AnsiCodePage, IllFormedUtf8DecodesToReplacementCharacters) {
    TAnsiCodePagePin pin("UTF-8");
    EXPECT_TRUE(AnsiCodePageIsUtf8());
    // A lone continuation byte gives one replacement character, and the letters around it survive.
    EXPECT_EQ(AnsiToUtf16("a\x80"
                          "b"),
              u"a\uFFFDb");
}

TEST(AnsiCodePage, AUtf8CodePageReplacesEachMaximalSubpartOnce) {
    TAnsiCodePagePin pin("UTF-8");
    for (const auto& c : IllFormedUtf8Cases()) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AnsiToUtf16(c.Bytes), c.Replaced);
        // A text file without a mark is in the code page.
        EXPECT_EQ(DecodeTextFile(c.Bytes), Utf16ToUtf8(c.Replaced));
    }
}

TEST(AnsiCodePage, AnEncodingWithinALimitEndsAtAWholeCharacter) {
    struct Case {
        const char* codePage;
        std::u16string text;
        std::size_t limit;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8", u"ab\u00E9", 3, "ab"},
        {"UTF-8", u"ab\u00E9", 4, "ab\xC3\xA9"},
        {"UTF-8", u"a\U0001F600", 4, "a"},
        {"UTF-8", u"a\U0001F600", 5, "a\xF0\x9F\x98\x80"},
        {"UTF-8", u"plain", 3, "pla"},
        {"Shift_JIS", u"a\u3042\u3042", 4, "a\x82\xA0"},
        {"windows-1252", u"caf\u00E9s", 4, "caf\xE9"},
        {"windows-1252", u"a\U0001F600b", 2, "a?"},
        {"UTF-8", u"", 0, ""},
        {"UTF-8", u"\u00E9", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " within " << c.limit);
        TAnsiCodePagePin pin(c.codePage);
        EXPECT_EQ(Utf16ToAnsiWithin(c.text, c.limit), c.bytes);
    }
}
