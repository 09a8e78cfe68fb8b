/*
 * Runs Format over tables of patterns and arguments: placeholders are filled in order or by index,
 * and a missing or wrongly typed argument throws std::invalid_argument.
 */
#include "paneldesc/core/Messages.h"

#include <gtest/gtest.h>

TEST(Format, FillsSequentialAndIndexedPlaceholders) {
    struct Case {
        const char* name;
        std::string actual;
        const char* expected;
    };
    // In the indexed case the number is passed second but printed first, so the pattern itself
    // picks the argument.
    const Case cases[] = {
        {"indexed", Format(Messages::SParseError, {std::string_view("識別子が必要です"), std::int64_t(3)}),
         "3 行で 識別子が必要です"},
        {"doubled apostrophes stay", Format(Messages::SCharExpected, {std::string_view("=")}), "''='' が必要です"},
        {"four strings", Format(Messages::SPropertyException, {"Panel1", ".", "Left", "プロパティ値が無効です"}),
         "Panel1.Left の読み取り中のエラー : プロパティ値が無効です"},
        {"integer as %d", Format("%s_%d", {"Form1", std::int64_t(2)}), "Form1_2"},
        {"percent sign", Format("100%% %s", {"x"}), "100% x"},
        {"hex", Format("%x", {std::int64_t(255)}), "FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(Format, RefusesMissingOrMismatchedArguments) {
    // Two placeholders, one argument: the text must not come out half filled.
    EXPECT_THROW(Format("%s %s", {"one"}), std::invalid_argument);
    EXPECT_THROW(Format("%d", {"text"}), std::invalid_argument);
}
