/*
 * Keeps the form's design as plain data and fits a copy of it to a given screen. Form1Layout
 * yields the fixed design. ScaleLayout copies it, sets the form font by pixels per inch, and
 * scales control bounds, margins and client size by the ratio of the measured text height to the
 * design's. ScaledFontHeight is open to callers because the text must be measured in the scaled
 * font before ScaleLayout can run.
 */
#include "paneldesc/window/Layout.h"

#include "paneldesc/components/MulDiv.h"

const TFormLayout& Form1Layout() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const TFormLayout layout = [] {
        TFormLayout form;
        form.Name = "Form1";
        form.ClassName = "TForm1";
        form.Left = 423;
        form.Top = 181;
        form.BorderIcons = SetOf(biSystemMenu);
        form.Caption = u"Form1";
        form.ClientHeight = 332;
        form.ClientWidth = 284;
        form.Color = clBtnFace;
        form.Font = {DEFAULT_CHARSET, clWindowText, -11, u"Tahoma", 0};
        form.OldCreateOrder = false;
        form.Position = poMainFormCenter;
        form.PixelsPerInch = 96;
        form.TextHeight = 13;

        TLayoutControl button1;
        button1.Name = "Button1";
        button1.ClassName = "TButton";
        button1.Bounds = {11, 6, 75, 25};
        button1.Caption = u"保存";
        button1.TabOrder = 0;
        button1.OnClick = "Button1Click";

        TLayoutControl button2;
        button2.Name = "Button2";
        button2.ClassName = "TButton";
        button2.Bounds = {11, 33, 75, 25};
        button2.Caption = u"読み出し";
        button2.TabOrder = 1;
        button2.OnClick = "Button2Click";

        TLayoutControl panel1;
        panel1.Name = "Panel1";
        panel1.ClassName = "TPanel";
        panel1.Bounds = {144, 16, 114, 89};
        panel1.Caption = u"Panel1";
        panel1.Color = 16744448;
        panel1.ParentBackground = false;
        panel1.TabOrder = 2;

        TLayoutControl memo1;
        memo1.Name = "Memo1";
        memo1.ClassName = "TMemo";
        // The bottom edge, 115 + 217 = 332, and the width, 284, match the form's ClientHeight and
        // ClientWidth; change them together.
        memo1.Bounds = {0, 115, 284, 217};
        memo1.Align = alBottom;
        memo1.Anchors = SetOf(akLeft, akTop, akRight, akBottom);
        memo1.Font = TLayoutFont{ANSI_CHARSET, clWindowText, -13, u"Courier New", 0};
        memo1.Lines = {u"Memo1"};
        memo1.ParentFont = false;
        memo1.ScrollBars = ssBoth;
        memo1.TabOrder = 3;

        form.Controls = {button1, button2, panel1, memo1};
        return form;
    }();
    return layout;
}

// The sign survives the scaling: -11 at 96 pixels per inch becomes -22 at 192.
std::int32_t ScaledFontHeight(const TFormLayout& layout, std::int32_t pixelsPerInch) {
    if (pixelsPerInch == layout.PixelsPerInch) return layout.Font.Height;
    return MulDiv(layout.Font.Height, pixelsPerInch, layout.PixelsPerInch);
}

namespace {

// Width and height come from scaled edges, not from scaling the size itself, so edges that meet in
// the design still meet: memo1's bottom and ClientHeight are both 332 and pass through the same
// MulDiv.
void ScaleControl(TLayoutControl& control, std::int32_t textHeight, std::int32_t designHeight) {
    TRect r = control.Bounds;
    std::int32_t left = MulDiv(r.Left, textHeight, designHeight);
    std::int32_t top = MulDiv(r.Top, textHeight, designHeight);
    control.Bounds = {left, top, MulDiv(r.Left + r.Width, textHeight, designHeight) - left,
                      MulDiv(r.Top + r.Height, textHeight, designHeight) - top};
    TLayoutMargins& m = control.Margins;
    m = {MulDiv(m.Left, textHeight, designHeight), MulDiv(m.Top, textHeight, designHeight),
         MulDiv(m.Right, textHeight, designHeight), MulDiv(m.Bottom, textHeight, designHeight)};
}

// A font of its own keeps its size in points relative to the text: scaled in points, then back to pixels.
void ScaleOwnFont(TLayoutFont& font, std::int32_t pixelsPerInch, std::int32_t textHeight, std::int32_t designHeight) {
    std::int32_t points = MulDiv(font.Height < 0 ? -font.Height : font.Height, 72, pixelsPerInch);
    std::int32_t scaledPoints = MulDiv(points, textHeight, designHeight);
    std::int32_t height = MulDiv(scaledPoints, pixelsPerInch, 72);
    font.Height = font.Height < 0 ? -height : height;
}

} // namespace

TFormLayout ScaleLayout(const TFormLayout& layout, std::int32_t pixelsPerInch, std::int32_t textHeight) {
    TFormLayout scaled = layout;
    scaled.Font.Height = ScaledFontHeight(layout, pixelsPerInch);
    scaled.PixelsPerInch = pixelsPerInch;
    // With the text height unchanged, bounds, own fonts and client size keep their design values
    // even if pixelsPerInch differs.
    if (textHeight == layout.TextHeight) return scaled;
    scaled.TextHeight = textHeight;
    for (TLayoutControl& control : scaled.Controls) {
        // The divisor must come from layout, since scaled.TextHeight already holds the new height.
        ScaleControl(control, textHeight, layout.TextHeight);
        // An unset ParentFont does not equal false, so a control has to refuse the parent's font
        // explicitly, as memo1 does.
        if (control.Font && control.ParentFont == false)
            ScaleOwnFont(*control.Font, pixelsPerInch, textHeight, layout.TextHeight);
    }
    scaled.ClientWidth = MulDiv(layout.ClientWidth, textHeight, layout.TextHeight);
    scaled.ClientHeight = MulDiv(layout.ClientHeight, textHeight, layout.TextHeight);
    return scaled;
}
