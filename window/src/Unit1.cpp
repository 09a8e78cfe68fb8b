/*
 * Builds the form at run time from the layout data and ties its buttons to the Save and Restore
 * commands. The constructor measures the text height, keeps a scaled layout in FLayout, applies
 * the form's settings from it and then creates the controls in layout order. Handlers are named by
 * strings in the layout, which FindMethod turns into calls on this form.
 */
#include "paneldesc/window/Unit1.h"

#include "paneldesc/window/PanelCommands.h"

#include "paneldesc/components/UniqueName.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Unicode.h"

#include <chrono>
#include <thread>

TForm1* Form1 = nullptr;

namespace {

// Without a measuring function the design's own text height is returned, which makes ScaleLayout
// leave the bounds and client size alone.
std::int32_t MeasuredTextHeight(const TScreenMetrics& metrics, const TFormLayout& layout) {
    if (!metrics.MeasureTextHeight) return layout.TextHeight;
    TFont font;
    font.SetCharset(layout.Font.Charset);
    font.SetColor(layout.Font.Color);
    // Measured at the height the form font will have on this screen, not at the design's -11.
    font.SetHeight(ScaledFontHeight(layout, metrics.PixelsPerInch));
    font.SetName(layout.Font.Name);
    font.SetStyle(layout.Font.Style);
    return metrics.MeasureTextHeight(font);
}

void ApplyFont(TFont& font, const TLayoutFont& layout) {
    font.SetCharset(layout.Charset);
    font.SetColor(layout.Color);
    font.SetHeight(layout.Height);
    font.SetName(layout.Name);
    font.SetStyle(layout.Style);
}

// The window's name, made unique among its owner's components as a description's name is.
std::string UniqueNameAmong(TComponent* owner, const std::string& name) {
    // With no owner, no candidate counts as taken.
    return UniqueName(name, [owner](const std::string& candidate) { return owner && owner->FindComponent(candidate); });
}

} // namespace

TForm1::TForm1(TComponent* owner, const TScreenMetrics& metrics)
    : TForm(owner),
      Pause([](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }) {
    // These names must match the ones in Form1Layout, and they are published before CreateControl
    // names the controls.
    PublishReference("Button1", Button1);
    PublishReference("Button2", Button2);
    PublishReference("Panel1", Panel1);
    PublishReference("Memo1", Memo1);
    const TFormLayout& design = Form1Layout();
    FLayout = ScaleLayout(design, metrics.PixelsPerInch, MeasuredTextHeight(metrics, design));
    // Alignment waits until all the controls exist, so memo1's alBottom is not worked out on a
    // half-built form.
    DisableAlign();
    ApplyFormSettings();
    for (const TLayoutControl& control : FLayout.Controls) CreateControl(control);
    EnableAlign();
}

// Destroys the components while this class's fields still exist; by the time the base destructor
// runs, they are gone.
TForm1::~TForm1() { DestroyComponents(); }

void TForm1::ApplyFormSettings() {
    SetName(UniqueNameAmong(Owner(), FLayout.Name));
    // Only the position changes here; the size follows from the client height and width set below.
    SetBounds(FLayout.Left, FLayout.Top, GetWidth(), GetHeight());
    SetBorderIcons(FLayout.BorderIcons);
    SetCaption(FLayout.Caption);
    SetClientHeight(FLayout.ClientHeight);
    SetClientWidth(FLayout.ClientWidth);
    SetColor(FLayout.Color);
    ApplyFont(Font(), FLayout.Font);
    SetPosition(FLayout.Position);
    SetPixelsPerInch(FLayout.PixelsPerInch);
}

// Optional layout values are applied only when set, so otherwise the control keeps what its class
// gave it. The class name must match exactly, and an unknown one throws before anything is
// created.
void TForm1::CreateControl(const TLayoutControl& layout) {
    TWinControl* control = nullptr;
    if (layout.ClassName == "TButton")
        control = new TButton(this);
    else if (layout.ClassName == "TPanel")
        control = new TPanel(this);
    else if (layout.ClassName == "TMemo")
        control = new TMemo(this);
    else
        throw EClassNotFound(Format(Messages::SClassNotFound, {layout.ClassName}));
    control->SetParent(this);
    control->SetName(layout.Name);
    control->SetBounds(layout.Bounds.Left, layout.Bounds.Top, layout.Bounds.Width, layout.Bounds.Height);
    TMargins& margins = control->Margins();
    margins.SetLeft(layout.Margins.Left);
    margins.SetTop(layout.Margins.Top);
    margins.SetRight(layout.Margins.Right);
    margins.SetBottom(layout.Margins.Bottom);
    if (layout.Align) control->SetAlign(*layout.Align);
    if (layout.Anchors) control->SetAnchors(*layout.Anchors);
    control->SetCaption(layout.Caption);
    if (layout.Color) control->SetColor(*layout.Color);
    if (layout.Font) ApplyFont(control->Font(), *layout.Font);
    if (auto* memo = dynamic_cast<TMemo*>(control)) {
        // Emptied first, so that the memo ends up with just the layout's lines.
        memo->Lines().Clear();
        for (const auto& line : layout.Lines) memo->Lines().Add(line);
        if (layout.ScrollBars) memo->SetScrollBars(*layout.ScrollBars);
    }
    // Comes after ApplyFont, so the layout's flag has the last word over any effect of setting the
    // font.
    if (layout.ParentFont) control->SetParentFlag(pvFont, *layout.ParentFont);
    if (auto* panel = dynamic_cast<TPanel*>(control); panel && layout.ParentBackground)
        panel->SetParentBackground(*layout.ParentBackground);
    // A negative TabOrder means none was given.
    if (layout.TabOrder >= 0) control->SetTabOrder(layout.TabOrder);
    if (!layout.OnClick.empty()) control->SetEvent("OnClick", FindMethod(layout.OnClick));
}

void TForm1::Button1Click(TComponent*) { SavePanelCommand(*this); }

void TForm1::Button2Click(TComponent*) { RestorePanelCommand(*this); }

// An unknown name gives an empty handler instead of an error. The handlers capture this, so they
// must not be called once the form is gone.
TNotifyEvent TForm1::FindMethod(std::string_view name) {
    if (SameText(name, "Button1Click")) return [this](TComponent* sender) { Button1Click(sender); };
    if (SameText(name, "Button2Click")) return [this](TComponent* sender) { Button2Click(sender); };
    return {};
}
