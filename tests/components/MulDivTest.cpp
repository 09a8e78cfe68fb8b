/*
 * Pins MulDiv as a * b / c rounded to the nearest integer, with the product held wider than int
 * and -1 returned when there is no valid result.
 */
#include "paneldesc/components/MulDiv.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero) {
    struct Case {
        const char* name;
        int a, b, c;
        int expected;
    };
    // 11 * 17 / 13 is 14.38 and gives 14, while -11 * 144 / 96 is -16.5 and gives -17. The wide
    // product is 2^32, beyond int, though its quotient 2^29 fits.
    const Case cases[] = {
        {"exact", 26, 17, 13, 34},
        {"rounds down", 11, 17, 13, 14},
        {"rounds up", 6, 17, 13, 8},
        {"half up", 1, 1, 2, 1},
        {"half of three", 3, 1, 2, 2},
        {"negative half away from zero", -1, 1, 2, -1},
        {"negative half of three", -3, 1, 2, -2},
        {"negative divisor", 3, 1, -2, -2},
        {"both negative", -3, 1, -2, 2},
        {"font height at 120 dpi", -11, 120, 96, -14},
        {"font height at 144 dpi", -11, 144, 96, -17},
        {"point size at 120 dpi", 13, 72, 120, 8},
        {"zero", 0, 5, 7, 0},
        {"wide product", 1 << 30, 4, 8, 1 << 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected);
    }
}

// Only the final quotient has to fit. Since -1 is also the true answer for (-1, 1, 2), a caller
// cannot tell failure from the result alone.
TEST(MulDiv, GivesMinusOneForZeroDivisorOrOverflow) {
    constexpr int max = std::numeric_limits<int>::max();
    EXPECT_EQ(MulDiv(5, 3, 0), -1);
    EXPECT_EQ(MulDiv(max, 2, 1), -1);
    EXPECT_EQ(MulDiv(max, 1, 1), max);
    EXPECT_EQ(MulDiv(std::numeric_limits<int>::min(), 1, 1), std::numeric_limits<int>::min());
    static_assert(MulDiv(284, 17, 13) == 371);
}
