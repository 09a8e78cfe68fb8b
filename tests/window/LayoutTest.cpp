/*
 * Checks the integer arithmetic that fits the form's layout, designed for 96 pixels per inch and
 * text height 13, to another screen. The tests go from MulDiv's rounding through ScaleLayout to a
 * TForm1 built with screen metrics, which must end with the same numbers.
 */
#include "paneldesc/window/Layout.h"
#include "paneldesc/window/Unit1.h"

#include "paneldesc/components/MulDiv.h"

#include <gtest/gtest.h>

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        std::int32_t a, b, c, expected;
    };
    // -11 * 120 / 96 is -13.75 and gives -14, 11 * 17 / 13 is 14.38 and gives 14, and 10 / 4 is
    // 2.5 and gives 3. A zero divisor gives -1.
    const Case cases[] = {{1, 1, 2, 1}, {-1, 1, 2, -1}, {3, 1, 2, 2},    {-11, 120, 96, -14}, {11, 17, 13, 14},
                          {5, 1, 4, 1}, {10, 1, 4, 3},  {-10, 1, 4, -3}, {7, -1, 2, -4},      {1, 1, 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "*" << c.b << "/" << c.c);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected);
    }
}

TEST(ScaleLayout, DesignScreenKeepsTheLayout) {
    const TFormLayout& design = Form1Layout();
    TFormLayout same = ScaleLayout(design, 96, 13);
    EXPECT_EQ(same.ClientWidth, 284);
    EXPECT_EQ(same.Font.Height, -11);
    for (std::size_t i = 0; i < same.Controls.size(); ++i)
        EXPECT_EQ(same.Controls[i].Bounds, design.Controls[i].Bounds);
    // Only the density changes, so only the window font does: bounds and the memo's own font
    // follow the text height, which is still 13.
    TFormLayout denser = ScaleLayout(design, 120, 13);
    EXPECT_EQ(denser.Font.Height, -14) << "the window font follows the density even without scaling";
    EXPECT_EQ(denser.Controls[3].Font->Height, -13);
    EXPECT_EQ(denser.Controls[0].Bounds, design.Controls[0].Bounds);
    EXPECT_EQ(denser.PixelsPerInch, 120);
    EXPECT_EQ(denser.TextHeight, 13);
}

TEST(ScaleLayout, At120DpiWithTextHeight17) {
    TFormLayout scaled = ScaleLayout(Form1Layout(), 120, 17);
    struct Case {
        const char* name;
        TRect bounds;
    };
    // Left, top, width and height each grow by 17/13 on their own: Panel1's left edge 144 becomes
    // 188.3, so 188, and its top 16 becomes 20.9, so 21.
    const Case cases[] = {{"Button1", {14, 8, 98, 33}},
                          {"Button2", {14, 43, 98, 33}},
                          {"Panel1", {188, 21, 149, 116}},
                          {"Memo1", {0, 150, 371, 284}}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(scaled.Controls[i].Name, cases[i].name);
        EXPECT_EQ(scaled.Controls[i].Bounds, cases[i].bounds);
        EXPECT_EQ(scaled.Controls[i].Margins, (TLayoutMargins{4, 4, 4, 4}));
    }
    EXPECT_EQ(scaled.ClientWidth, 371);
    EXPECT_EQ(scaled.ClientHeight, 434);
    EXPECT_EQ(scaled.Font.Height, -14);
    EXPECT_EQ(scaled.Controls[3].Font->Height, -17);
    EXPECT_EQ(scaled.Left, 423) << "the stored position is not scaled";
    EXPECT_EQ(scaled.TextHeight, 17);
}

TEST(ScaleLayout, WindowBuiltForTheScreen) {
    TScreenMetrics metrics;
    metrics.PixelsPerInch = 120;
    std::int32_t measuredHeight = 0;
    // The font must arrive already fitted to the density, at -14; the answer 17 then sets the
    // ratio for the bounds.
    metrics.MeasureTextHeight = [&](const TFont& font) {
        measuredHeight = font.GetHeight();
        return 17;
    };
    TForm1 form(nullptr, metrics);
    EXPECT_EQ(measuredHeight, -14);
    EXPECT_EQ(form.ClientWidth(), 371);
    EXPECT_EQ(form.Panel1->BoundsRect(), (TRect{188, 21, 149, 116}));
    EXPECT_EQ(form.Memo1->BoundsRect(), (TRect{0, 150, 371, 284}));
    EXPECT_EQ(form.Memo1->Font().GetHeight(), -17);
    // 17 * 72 / 96 is 12.75, which rounds to 13.
    EXPECT_EQ(form.Memo1->Font().GetSize(), 13) << "points at 96 per inch, where the headless font measures";
    EXPECT_EQ(form.Panel1->Font().GetHeight(), -14) << "the panel follows the window font";
    EXPECT_EQ(form.Panel1->Margins().GetLeft(), 4);
}
