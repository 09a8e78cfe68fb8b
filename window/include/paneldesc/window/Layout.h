#pragma once
// The stored layout of the main window as data, and its scaling to the screen.

#include "paneldesc/components/ControlTypes.h"
#include "paneldesc/components/Form.h"
#include "paneldesc/components/Graphics.h"
#include "paneldesc/components/Memo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TLayoutFont {
    TFontCharset Charset = DEFAULT_CHARSET;
    TColor Color = clWindowText;
    std::int32_t Height = -11;
    std::u16string Name = u"Tahoma";
    TFontStyles Style = 0;
};

struct TLayoutMargins {
    std::int32_t Left = 3, Top = 3, Right = 3, Bottom = 3;
    bool operator==(const TLayoutMargins&) const = default;
};

// One control: what the layout stores for it; an empty optional keeps the class's default.
struct TLayoutControl {
    std::string Name;
    std::string ClassName;
    TRect Bounds;
    // Not stored; the class's default, which scaling changes with the rest.
    TLayoutMargins Margins;
    std::u16string Caption;
    std::optional<TColor> Color;
    std::optional<bool> ParentBackground;
    std::optional<TAlign> Align;
    std::optional<TAnchors> Anchors;
    std::optional<TLayoutFont> Font;
    std::optional<bool> ParentFont;
    std::vector<std::u16string> Lines;
    std::optional<TScrollStyle> ScrollBars;
    std::int32_t TabOrder = -1;
    // The name of the window's handler bound to OnClick, or empty.
    std::string OnClick;
};

struct TFormLayout {
    std::string Name;
    std::string ClassName;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    TBorderIcons BorderIcons = 0;
    std::u16string Caption;
    std::int32_t ClientHeight = 0;
    std::int32_t ClientWidth = 0;
    TColor Color = clBtnFace;
    TLayoutFont Font;
    bool OldCreateOrder = false;
    TPosition Position = poDesigned;
    std::int32_t PixelsPerInch = 96;
    std::int32_t TextHeight = 13;
    // In creation order.
    std::vector<TLayoutControl> Controls;
};

// The layout of Form1 as designed, at 96 pixels per inch with a text height of 13.
const TFormLayout& Form1Layout();

// The layout for a screen of the given density: the window font height for the density first, then, when the
// text height measured in that font differs from the design's, every length scaled by MulDiv.
TFormLayout ScaleLayout(const TFormLayout& layout, std::int32_t pixelsPerInch, std::int32_t textHeight);

// The window font height that ScaleLayout gives for a density; the caller measures its text height.
std::int32_t ScaledFontHeight(const TFormLayout& layout, std::int32_t pixelsPerInch);
