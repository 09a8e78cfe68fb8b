#pragma once
// Conversions from the component layer's values to Qt's: colours, fonts and texts.

#include "paneldesc/components/Graphics.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <string>

// A system colour takes its value from the desktop's palette; any other holds red, green and blue from its
// lowest byte up.
QColor ToQColor(TColor color, const QPalette& palette);
QFont ToQFont(const TFont& font);
QString ToQString(const std::u16string& text);
std::u16string ToUtf16(const QString& text);
