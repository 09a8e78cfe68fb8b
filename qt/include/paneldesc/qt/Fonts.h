#pragma once
// The typefaces of the window, the screen's density and the text height by which the layout is scaled.

#include <QFont>
#include <QString>

// Makes the Tahoma face that ships outside the font folders known to Qt; harmless when called again.
void RegisterApplicationFonts();
// "Tahoma" when such a face is known, otherwise the default proportional face.
QString WindowFontFamily();
// The fixed-pitch face of the memo: "Courier New" (resolved through the font configuration's aliases).
QString MemoFontFamily();
// A font of the given family whose character height (without internal leading) is the given pixel count.
QFont FontOfHeight(const QString& family, int characterHeight);
// The line height as the layout's design measured it: the face's win ascent and win descent from its OS/2
// table, each rounded at the font's pixel size; the font's ascent plus descent when the table is missing.
int PlatformTextHeight(const QFont& font);
// The primary screen's density in pixels per inch, as the layout's scaling takes it.
int ScreenPixelsPerInch();
