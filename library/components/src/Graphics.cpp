/*
 * Converts font sizes between points and height and copies fonts with a single notice.
 */
#include "paneldesc/components/Graphics.h"

#include "paneldesc/components/MulDiv.h"

// A positive size is stored as a negative height: at 96 pixels per inch, 9 points are -12.
std::int32_t TFont::GetSize() const { return -MulDiv(FHeight, 72, FontPixelsPerInch); }

void TFont::SetSize(std::int32_t points) { SetHeight(-MulDiv(points, FontPixelsPerInch, 72)); }

bool TFont::SameAs(const TFont& other) const {
    return FCharset == other.FCharset && FColor == other.FColor && FHeight == other.FHeight && FName == other.FName &&
           FOrientation == other.FOrientation && FPitch == other.FPitch && FStyle == other.FStyle &&
           FQuality == other.FQuality;
}

void TFont::Assign(const TFont& other) {
    // Equal fonts raise no notice, so handing a font down to children stops there.
    if (SameAs(other)) return;
    FCharset = other.FCharset;
    FColor = other.FColor;
    FHeight = other.FHeight;
    FName = other.FName;
    FOrientation = other.FOrientation;
    FPitch = other.FPitch;
    FStyle = other.FStyle;
    FQuality = other.FQuality;
    Changed();
}
