/*
 * Checks the arithmetic that fits the stored form layout to a screen. Two inputs act separately:
 * the pixels per inch set the height of the window font, while the measured text height, against a
 * design value of 13, sets the bounds, the client size and the memo's own font. Results are
 * rounded to the nearest whole number, so the expected values are exact.
 */
#include "paneldesc/window/Layout.h"

#include <gtest/gtest.h>

// The height is -11 * ppi / 96, rounded: 120 gives 13.75 and so -14, 144 gives 16.5 and so -17, 72
// gives 8.25 and so -8.
TEST(Scaling, WindowFontFollowsTheDensity) {
    struct Case {
        const char* name;
        int pixelsPerInch;
        int expected;
    };
    const Case cases[] = {
        {"design density", 96, -11},
        {"120 dpi", 120, -14},
        {"144 dpi", 144, -17},
        {"72 dpi", 72, -8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScaledFontHeight(Form1Layout(), c.pixelsPerInch), c.expected);
        EXPECT_EQ(ScaleLayout(Form1Layout(), c.pixelsPerInch, 13).Font.Height, c.expected);
    }
}

TEST(Scaling, ScalesTheStoredLayoutAtTextHeightSeventeen) {
    // The factor is 17/13 and not 120/96: the left of Panel1 goes from 144 to 188.3 and so 188,
    // where the density alone would give 180.
    const TFormLayout scaled = ScaleLayout(Form1Layout(), 120, 17);
    struct Case {
        const char* name;
        TRect expected;
    };
    const Case cases[] = {
        {"Button1", {14, 8, 98, 33}},
        {"Button2", {14, 43, 98, 33}},
        {"Panel1", {188, 21, 149, 116}},
        {"Memo1", {0, 150, 371, 284}},
    };
    // This must stop the test on a mismatch, because the loop indexes both lists with the same
    // number.
    ASSERT_EQ(scaled.Controls.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(scaled.Controls[i].Bounds, cases[i].expected);
    }
    EXPECT_EQ(scaled.ClientWidth, 371);
    EXPECT_EQ(scaled.ClientHeight, 434);
    EXPECT_EQ(scaled.Controls[3].Font->Height, -17);
}

TEST(Scaling, KeepsTheLayoutWhenTheTextHeightIsTheDesignOne) {
    const TFormLayout same = ScaleLayout(Form1Layout(), 96, 13);
    EXPECT_EQ(same.Controls[2].Bounds, (TRect{144, 16, 114, 89}));
    EXPECT_EQ(same.Controls[3].Font->Height, -13);
    EXPECT_EQ(same.ClientWidth, 284);
}

TEST(Scaling, ScalesAtTheDesignDensityWhenTheTextHeightDiffers) {
    struct Case {
        const char* name;
        int textHeight;
        TRect button1;
        int clientWidth;
        int memoFontHeight;
    };
    const Case cases[] = {
        {"taller text", 16, {14, 7, 92, 31}, 350, -16},
        {"shorter text", 12, {10, 6, 69, 23}, 262, -12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At 16/13 the width 284 becomes 349.5 and so 350; at 12/13 it becomes 262.2 and so 262.
        const TFormLayout scaled = ScaleLayout(Form1Layout(), 96, c.textHeight);
        EXPECT_EQ(scaled.Controls[0].Bounds, c.button1);
        EXPECT_EQ(scaled.ClientWidth, c.clientWidth);
        EXPECT_EQ(scaled.Controls[3].Font->Height, c.memoFontHeight);
    }
}
