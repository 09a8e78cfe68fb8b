/*
 * Paints a panel as an optional background, a one-pixel bevel and a centred single-line caption,
 * in that order so that later parts lie on top.
 */
#include "paneldesc/qt/PanelPainting.h"

#include <QPainter>
#include <QRect>

void PaintPanel(QPainter& painter, const QRect& bounds, const TPanelLook& look) {
    if (bounds.isEmpty()) return;
    if (look.FillsBackground) painter.fillRect(bounds, look.Fill);
    const int left = bounds.left();
    const int top = bounds.top();
    const int right = bounds.right();
    const int bottom = bounds.bottom();
    painter.fillRect(QRect(left, top, bounds.width(), 1), look.Light);
    painter.fillRect(QRect(left, top, 1, bounds.height()), look.Light);
    // Drawn after the light edges, so the dark ones take the top right and bottom left corners.
    painter.fillRect(QRect(left, bottom, bounds.width(), 1), look.Dark);
    painter.fillRect(QRect(right, top, 1, bounds.height()), look.Dark);
    if (look.Caption.isEmpty()) return;
    painter.setFont(look.Font);
    painter.setPen(look.TextColor);
    painter.drawText(bounds.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, look.Caption);
}
