/*
 * Checks that the program icon offers exactly five square sizes, each drawn with the blue panel's
 * colour at its centre and a fully transparent top-left corner pixel.
 */
#include "paneldesc/qt/ProgramIcon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(ProgramIcon, HasItsFiveSizesShowingTheBluePanel) {
    const QIcon icon = ProgramIcon();
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_EQ(sizes.size(), 5);
    for (int size : {256, 48, 32, 24, 16}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_EQ(image.pixel(size / 2, size / 2), qRgb(0, 128, 255));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
}
