/*
 * Checks the table from UnitTexts() entry by entry: a UTF-16 unit either stands for itself inside
 * quotes or becomes '#' and its decimal number, as 0xE9 becomes #233.
 */
#include "paneldesc/textwriter/UnitText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(UnitText, TextsOfUnits) {
    struct TCase {
        const char* Name;
        unsigned Unit;
        std::string Text;
        bool Quoted;
    } cases[] = {
        {"letter", 'a', "a", true},
        {"delete", 0x7F, "\x7F", true},
        {"apostrophe", '\'', "#39", false},
        {"null", 0, "#0", false},
        {"tab", 9, "#9", false},
        {"e acute", 0xE9, "#233", false},
        {"high surrogate", 0xD83D, "#55357", false},
        {"last unit", 0xFFFF, "#65535", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TUnitText text = UnitTexts()[c.Unit];
        char bytes[8];
        // The text sits in the entry's first bytes; TextLength cuts off the rest.
        std::memcpy(bytes, &text, sizeof bytes);
        EXPECT_EQ(std::string(bytes, TextLength(text)), c.Text);
        EXPECT_EQ(TextIsQuoted(text), c.Quoted);
    }
}

} // namespace
