/*
 * Checks the name tables for colours, cursors and character sets in both directions: IntToIdent
 * from value to name and IdentToInt from name to value. A lookup that finds nothing must give an
 * empty optional. The two directions are not exact inverses, since one value may have two names.
 */
#include "paneldesc/streaming/NameTables.h"

#include <gtest/gtest.h>

TEST(NameTables, ValueToName) {
    struct Case {
        const char* name;
        std::span<const TIdentMapEntry> table;
        std::int32_t value;
        std::optional<std::string_view> expected;
    };
    // System colours carry 0xFF in the top byte, hence the negative values: -16777216 is
    // 0xFF000000, index 0, and -16777201 is 0xFF00000F, index 15. Plain colours keep red in the
    // lowest byte.
    const Case cases[] = {
        {"window panel colour has no name", ColorNames(), 16744448, std::nullopt},
        {"button face", ColorNames(), -16777201, "clBtnFace"},
        {"red", ColorNames(), 255, "clRed"},
        {"none", ColorNames(), 536870911, "clNone"},
        {"default", ColorNames(), 536870912, "clDefault"},
        {"scroll bar is system 0", ColorNames(), -16777216, "clScrollBar"},
        {"window text", ColorNames(), -16777208, "clWindowText"},
        {"cream", ColorNames(), 255 + 256 * 251 + 65536 * 240, "clCream"},
        {"-22 is written crSizeAll", CursorNames(), -22, "crSizeAll"},
        {"drag", CursorNames(), -12, "crDrag"},
        {"-5 has no name", CursorNames(), -5, std::nullopt},
        {"Mac", CharsetNames(), 77, "MAC_CHARSET"},
        {"OEM", CharsetNames(), 255, "OEM_CHARSET"},
        {"100 has none", CharsetNames(), 100, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntToIdent(c.table, c.value), c.expected);
    }
}

TEST(NameTables, NameToValue) {
    struct Case {
        const char* name;
        std::span<const TIdentMapEntry> table;
        std::string_view ident;
        std::optional<std::int32_t> expected;
    };
    // Both crSize and crSizeAll read as -22, while -22 is written only as crSizeAll.
    const Case cases[] = {
        {"capitals", ColorNames(), "CLBTNFACE", -16777201},
        {"lower case", ColorNames(), "clred", 255},
        {"unknown colour", ColorNames(), "clCrimson", std::nullopt},
        {"crSize", CursorNames(), "crSize", -22},
        {"crSize mixed", CursorNames(), "CrSiZe", -22},
        {"crSizeAll", CursorNames(), "crsizeall", -22},
        {"charset", CharsetNames(), "shiftjis_charset", 128},
        {"no partial match", CharsetNames(), "ANSI", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IdentToInt(c.table, c.ident), c.expected);
    }
}

// The sizes catch an entry added or lost that no lookup above covers.
TEST(NameTables, Sizes) {
    EXPECT_EQ(ColorNames().size(), 52u);
    EXPECT_EQ(CursorNames().size(), 22u);
    EXPECT_EQ(CharsetNames().size(), 18u);
}
