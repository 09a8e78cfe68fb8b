#pragma once
// How a panel is drawn: its fill, a raised bevel one pixel wide and its caption centred on one line.

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRect;

struct TPanelLook {
    QColor Fill;
    bool FillsBackground = true; // False: the parent's background shows through.
    QColor Light;                // Top and left edges.
    QColor Dark;                 // Bottom and right edges.
    QString Caption;
    QFont Font;
    QColor TextColor;
};

void PaintPanel(QPainter& painter, const QRect& bounds, const TPanelLook& look);
