/*
 * Paints a panel into an image in memory and reads the pixels back, singly or counted over an
 * area. Painted first fills the image with the face colour in place of a parent's background, so
 * what PaintPanel leaves alone can be told from what it draws. PixelsOf counts exact matches only,
 * and smoothed text has many mixed colours, so the caption is measured by the pixels that are no
 * longer blue.
 */
#include "paneldesc/qt/PanelPainting.h"

#include "paneldesc/qt/Fonts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The colours all differ, so a pixel's value tells which part of the drawing it belongs to.
constexpr QRgb Blue = qRgb(0, 128, 255);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Grey = qRgb(128, 128, 128);
constexpr QRgb Face = qRgb(240, 240, 240);
constexpr QRgb Black = qRgb(0, 0, 0);

QImage Painted(bool fillsBackground, const QString& caption) {
    QImage image(114, 89, QImage::Format_RGB32);
    image.fill(Face);
    QPainter painter(&image);
    PaintPanel(painter, image.rect(),
               {QColor(Blue), fillsBackground, QColor(White), QColor(Grey), caption,
                FontOfHeight(WindowFontFamily(), 11), QColor(Black)});
    return image;
}

int PixelsOf(const QImage& image, const QRect& area, QRgb colour) {
    int count = 0;
    // The bounds are inclusive, as a QRect's bottom and right are its last row and column.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

} // namespace

TEST(PanelPainting, FillsFramesAndCentresTheCaption) {
    const QImage image = Painted(true, "Panel1");
    struct Case {
        const char* name;
        QPoint at;
        QRgb expected;
    };
    // The image is 114 by 89, so 113 and 88 are its last column and row, where the dark edge lies.
    const Case cases[] = {
        {"top edge light", {50, 0}, White},          {"left edge light", {0, 40}, White},
        {"bottom edge dark", {50, 88}, Grey},        {"right edge dark", {113, 40}, Grey},
        {"top-left corner light", {0, 0}, White},    {"bottom-right corner dark", {113, 88}, Grey},
        {"fill inside the bevel", {1, 1}, Blue},     {"fill near the bottom", {50, 80}, Blue},
        {"fill beside the caption", {10, 44}, Blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(image.pixel(c.at), c.expected);
    }
    // The caption is drawn in the middle, on one line, and nowhere else; smoothing makes few pixels pure
    // black.
    const QRect captionBox(30, 36, 54, 17);
    EXPECT_GT(captionBox.width() * captionBox.height() - PixelsOf(image, captionBox, Blue), 30);
    // The areas leave out the bevel of one pixel: 114 - 2 = 112 columns, rows 1 to 30 above the
    // caption and 58 to 87 below it.
    EXPECT_EQ(PixelsOf(image, QRect(1, 1, 112, 30), Blue), 112 * 30);
    EXPECT_EQ(PixelsOf(image, QRect(1, 58, 112, 30), Blue), 112 * 30);
}

TEST(PanelPainting, LeavesTheParentBackgroundWhenItDoesNotFill) {
    const QImage image = Painted(false, "");
    // The caption is empty here, so the middle shows the background itself, while the bevel is
    // still drawn.
    EXPECT_EQ(image.pixel(50, 44), Face);
    EXPECT_EQ(image.pixel(0, 0), White);
    EXPECT_EQ(image.pixel(113, 88), Grey);
    EXPECT_EQ(PixelsOf(image, image.rect(), Blue), 0);
}
