/*
 * Rescales stored integer lengths and font heights by ratios to the design values, rounding
 * through MulDiv.
 */
#include "window/Scaling.h"

#include "platform/MulDiv.h"

int ScaledWindowFontHeight(int storedHeight, int pixelsPerInch) {
    if (pixelsPerInch == DesignPixelsPerInch)
        return storedHeight;
    return MulDiv(storedHeight, pixelsPerInch, DesignPixelsPerInch);
}

bool LayoutNeedsScaling(int textHeight) { return textHeight != DesignTextHeight; }

int ScaleLength(int length, int textHeight) { return MulDiv(length, textHeight, DesignTextHeight); }

TLayoutRect ScaleBounds(const TLayoutRect& bounds, int textHeight) {
    TLayoutRect scaled;
    scaled.Left = ScaleLength(bounds.Left, textHeight);
    scaled.Top = ScaleLength(bounds.Top, textHeight);
    // With a text height of 16, Left 10 and Width 75 give edges 12 and 105, so the width is 93;
    // scaling 75 alone would give 92 and leave a gap.
    scaled.Width = ScaleLength(bounds.Left + bounds.Width, textHeight) - scaled.Left;
    scaled.Height = ScaleLength(bounds.Top + bounds.Height, textHeight) - scaled.Top;
    return scaled;
}

TScaledFont ScaleOwnFont(int storedHeight, int pixelsPerInch, int textHeight) {
    const int characterHeight = storedHeight < 0 ? -storedHeight : storedHeight;
    // A height of -11 at 96 gives 8 points; a text height of 16 makes that 10, and the result is
    // -13.
    const int pointSize = MulDiv(characterHeight, 72, pixelsPerInch);
    TScaledFont scaled;
    scaled.PointSize = MulDiv(pointSize, textHeight, DesignTextHeight);
    const int height = MulDiv(scaled.PointSize, pixelsPerInch, 72);
    scaled.Height = storedHeight < 0 ? -height : height;
    return scaled;
}
