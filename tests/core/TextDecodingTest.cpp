/*
 * Checks that a byte order mark selects UTF-8 or UTF-16, that bytes without one are read in the
 * ANSI code page, and that the result is UTF-8 with CR LF line ends.
 */
#include "paneldesc/core/TextDecoding.h"
#include "paneldesc/core/AnsiCodePage.h"

#include <gtest/gtest.h>

TEST(DecodeTextFile, ChoosesTheEncodingByTheMark) {
    // Fixed so that E9 decodes to the same letter on every machine.
    SetAnsiCodePageForTesting("windows-1252");
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // Bytes that contain zeros are given with their length, since a literal alone would end at the
    // first zero.
    const Case cases[] = {
        {"UTF-8 mark dropped",
         "\xEF\xBB\xBF"
         "object \xE4\xBF\x9D",
         "object \xE4\xBF\x9D"},
        {"UTF-8 invalid after the mark gives nothing",
         "\xEF\xBB\xBF"
         "ab\xC0\xAF",
         ""},
        {"UTF-8 truncated at the end gives nothing",
         "\xEF\xBB\xBF"
         "ab\xE4\xBF",
         ""},
        {"UTF-8 encoded surrogate gives nothing", "\xEF\xBB\xBF\xED\xA0\x80", ""},
        {"UTF-16 little-endian",
         std::string("\xFF\xFE"
                     "o\0b\0",
                     6),
         "ob"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0o\x4F\xDD", 6), "o\xE4\xBF\x9D"},
        {"UTF-16 odd last byte",
         std::string("\xFF\xFE"
                     "o\0b",
                     5),
         "o\xEF\xBF\xBD"},
        {"no mark: the ANSI code page", "caf\xE9", "caf\xC3\xA9"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeTextFile(c.bytes), c.text);
    }
    SetAnsiCodePageForTesting("");
}

TEST(DecodeTextFile, EveryLineBreakBecomesCrLf) {
    // LF CR is two breaks, while CR LF is one.
    EXPECT_EQ(DecodeTextFile("a\nb\rc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
    EXPECT_EQ(DecodeTextFile("\r\r\n\n"), "\r\n\r\n\r\n");
}
