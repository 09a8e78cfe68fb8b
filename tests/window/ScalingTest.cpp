#include "window/Scaling.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(ScaledWindowFontHeight(-11, c.pixelsPerInch), c.expected);
    }
}

TEST(Scaling, ScalesTheStoredLayoutAtTextHeightSeventeen) {
    struct Case {
        const char* name;
        TLayoutRect stored;
        TLayoutRect expected;
    };
    const Case cases[] = {
        {"Button1", {11, 6, 75, 25}, {14, 8, 98, 33}},
        {"Button2", {11, 33, 75, 25}, {14, 43, 98, 33}},
        {"Panel1", {144, 16, 114, 89}, {188, 21, 149, 116}},
        {"Memo1", {0, 115, 284, 217}, {0, 150, 371, 284}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScaleBounds(c.stored, 17), c.expected);
    }
    EXPECT_EQ(ScaleLength(284, 17), 371);
    EXPECT_EQ(ScaleLength(332, 17), 434);
    EXPECT_EQ(ScaleOwnFont(-13, 120, 17), (TScaledFont{10, -17}));
}

TEST(Scaling, KeepsTheLayoutWhenTheTextHeightIsTheDesignOne) {
    EXPECT_FALSE(LayoutNeedsScaling(13));
    EXPECT_TRUE(LayoutNeedsScaling(17));
    EXPECT_TRUE(LayoutNeedsScaling(12));
    EXPECT_EQ(ScaleBounds({144, 16, 114, 89}, 13), (TLayoutRect{144, 16, 114, 89}));
    EXPECT_EQ(ScaleOwnFont(-13, 96, 13), (TScaledFont{10, -13}));
}

TEST(Scaling, ScalesAtTheDesignDensityWhenTheTextHeightDiffers) {
    EXPECT_EQ(ScaleBounds({11, 6, 75, 25}, 16), (TLayoutRect{14, 7, 92, 31}));
    EXPECT_EQ(ScaleLength(284, 16), 350);
    EXPECT_EQ(ScaleOwnFont(-13, 96, 16), (TScaledFont{12, -16}));
}
