/*
 * Checks that a window is placed at half the difference between screen and window size, but never
 * left of or above the desktop's corner.
 */
#include "paneldesc/components/Placement.h"

#include <gtest/gtest.h>

TEST(Placement, CentresOnThePrimaryScreenWithinTheDesktopCorner) {
    struct Case {
        const char* name;
        int screenWidth, screenHeight, windowWidth, windowHeight, desktopLeft, desktopTop;
        TScreenPoint expected;
    };
    // Halves are cut towards zero: (800 - 1001) / 2 gives -100, not -101. The corner is applied
    // afterwards as a lower bound, so (800 - 1200) / 2 = -200 becomes -100 when the desktop begins
    // at -100.
    const Case cases[] = {
        {"1024 wide, 300 wide window", 1024, 768, 300, 356, 0, 0, {362, 206}},
        {"odd difference truncates", 1024, 768, 291, 355, 0, 0, {366, 206}},
        {"framed window under the test desktop", 1024, 768, 292, 356, 0, 0, {366, 206}},
        {"wider than the screen", 800, 600, 1001, 400, 0, 0, {0, 100}},
        {"taller than the screen", 800, 600, 300, 901, 0, 0, {250, 0}},
        {"desktop corner left of the primary screen", 800, 600, 1001, 1001, -1280, -200, {-100, -200}},
        {"desktop corner right of the offset", 800, 600, 1200, 300, -100, 0, {-100, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            CentredOnScreen(c.screenWidth, c.screenHeight, c.windowWidth, c.windowHeight, c.desktopLeft, c.desktopTop),
            c.expected);
    }
}
