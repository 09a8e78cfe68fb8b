#pragma once
// The scaling of the stored layout to the screen's density and text height: pure arithmetic on plain numbers.

// The density and the text height of "0" in the window font for which the layout is made.
inline constexpr int DesignPixelsPerInch = 96;
inline constexpr int DesignTextHeight = 13;

struct TLayoutRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TLayoutRect&, const TLayoutRect&) = default;
};

struct TScaledFont {
    int PointSize = 0;
    int Height = 0; // Keeps the stored sign: negative for a character height without internal leading.
    friend bool operator==(const TScaledFont&, const TScaledFont&) = default;
};

// The window font's height at the screen's density: unchanged at the design density.
int ScaledWindowFontHeight(int storedHeight, int pixelsPerInch);
// The layout is scaled only when the measured text height differs from the design one, whatever the density.
bool LayoutNeedsScaling(int textHeight);
// A length measured from the client area's origin, such as the client width or a control's top.
int ScaleLength(int length, int textHeight);
// A control's bounds: the edges are scaled, so that neighbours that touched still touch.
TLayoutRect ScaleBounds(const TLayoutRect& bounds, int textHeight);
// A font that does not follow the window font: its point size at the density scaled by the text height,
// then the character height of that point size at the density.
TScaledFont ScaleOwnFont(int storedHeight, int pixelsPerInch, int textHeight);
