/*
 * Draws the program's icon, a bevelled blue panel on a transparent ground, afresh for each of five
 * sizes, so that the bevel stays at least one pixel wide.
 */
#include "paneldesc/qt/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap IconImage(int size) {
    QPixmap image(size, size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int margin = size / 8;
    // At size 32 the margin is 4 and the panel is 24 by 16 at (4, 8), with a bevel of 1.
    const QRect panel(margin, margin + size / 8, size - 2 * margin, size - 2 * margin - size / 4);
    const int bevel = size >= 32 ? size / 32 : 1;
    painter.fillRect(panel, QColor(0, 128, 255));
    painter.fillRect(QRect(panel.left(), panel.top(), panel.width(), bevel), Qt::white);
    painter.fillRect(QRect(panel.left(), panel.top(), bevel, panel.height()), Qt::white);
    painter.fillRect(QRect(panel.left(), panel.bottom() - bevel + 1, panel.width(), bevel), QColor(64, 64, 64));
    painter.fillRect(QRect(panel.right() - bevel + 1, panel.top(), bevel, panel.height()), QColor(64, 64, 64));
    return image;
}

} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {256, 48, 32, 24, 16}) icon.addPixmap(IconImage(size));
    return icon;
}
