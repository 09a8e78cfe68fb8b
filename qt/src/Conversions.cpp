/*
 * Translates colours, fonts and strings between the components and Qt. ToQColor either splits a
 * value into red, green and blue or, for a system colour, has SystemColor pick a role from the
 * palette. ToQFont settles the family and the pixel size with the help of the font functions, then
 * adds the styles. Strings are copied as UTF-16 in both directions.
 */
#include "paneldesc/qt/Conversions.h"

#include "paneldesc/components/ControlTypes.h"
#include "paneldesc/components/MulDiv.h"
#include "paneldesc/qt/Fonts.h"

#include <QFontDatabase>

namespace {

// The places of the desktop's colours in the system colour table.
enum TSystemColorIndex : int {
    ScrollBar = 0,
    Background = 1,
    ActiveCaption = 2,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,
    BtnShadow = 16,
    GrayText = 17,
    BtnText = 18,
    BtnHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBk = 24,
};

// Several indexes share a role, and an index without a case of its own gets the button colour, so
// the result is always a usable colour.
QColor SystemColor(int index, const QPalette& palette) {
    switch (index) {
    case Window: return palette.color(QPalette::Base);
    case WindowText:
    case MenuText:
    case CaptionText: return palette.color(QPalette::WindowText);
    case Highlight: return palette.color(QPalette::Highlight);
    case HighlightText: return palette.color(QPalette::HighlightedText);
    case BtnShadow: return palette.color(QPalette::Dark);
    case GrayText: return palette.color(QPalette::Disabled, QPalette::Text);
    case BtnText: return palette.color(QPalette::ButtonText);
    case BtnHighlight: return palette.color(QPalette::Light);
    case DarkShadow3D:
    case WindowFrame: return palette.color(QPalette::Shadow);
    case Light3D: return palette.color(QPalette::Midlight);
    case InfoText: return palette.color(QPalette::ToolTipText);
    case InfoBk: return palette.color(QPalette::ToolTipBase);
    case ActiveCaption: return palette.color(QPalette::Highlight);
    case ScrollBar:
    case Background:
    case BtnFace:
    default: return palette.color(QPalette::Button);
    }
}

} // namespace

QColor ToQColor(TColor color, const QPalette& palette) {
    const auto value = static_cast<std::uint32_t>(color);
    // A top byte of FF marks an index into the system colours: 0xFF00000F is index 15, BtnFace,
    // and gives the palette's Button colour.
    if ((value & 0xFF000000u) == 0xFF000000u) return SystemColor(static_cast<int>(value & 0xFFu), palette);
    // Red is in the lowest byte and blue in the third: 0x00FF8000 becomes red 0, green 128, blue
    // 255.
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

QFont ToQFont(const TFont& font) {
    QString family = ToQString(font.GetName());
    // WindowFontFamily keeps Tahoma where it is installed and otherwise gives the desktop's
    // general font.
    if (family.compare("Tahoma", Qt::CaseInsensitive) == 0) family = WindowFontFamily();
    const std::int32_t height = font.GetHeight();
    // A negative height is the character height; a positive one includes the internal leading.
    int pixels = height < 0 ? -height : height;
    if (height > 0) {
        // The font is first tried with the whole height as its character height, then scaled down
        // by what it really measures. With height 16 and a measured 19, 16 * 16 / 19 gives about
        // 13 pixels.
        const int measured = PlatformTextHeight(FontOfHeight(family, height));
        pixels = measured > 0 ? MulDiv(height, height, measured) : height;
    }
    // A height of 0 ends up as 11 pixels; Qt does not accept a pixel size of 0.
    QFont result = FontOfHeight(family, pixels > 0 ? pixels : 11);
    const TFontStyles style = font.GetStyle();
    result.setBold(InSet(style, fsBold));
    result.setItalic(InSet(style, fsItalic));
    result.setUnderline(InSet(style, fsUnderline));
    result.setStrikeOut(InSet(style, fsStrikeOut));
    return result;
}

QString ToQString(const std::u16string& text) {
    // The length is passed along, so a zero character inside the text does not end it early.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToUtf16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}
