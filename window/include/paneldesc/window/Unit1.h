#pragma once
// TForm1: the main window, built from its stored layout, with its published references and click handlers.

#include "paneldesc/window/Layout.h"

#include "paneldesc/components/Button.h"
#include "paneldesc/components/Form.h"
#include "paneldesc/components/Memo.h"
#include "paneldesc/components/Panel.h"

#include <functional>
#include <string_view>

// What the screen gives the window when it is built: its density and the height of the text "0" in the window
// font of the height that the density gives (ScaledFontHeight). No measure means the design's text height.
struct TScreenMetrics {
    std::int32_t PixelsPerInch = 96;
    std::function<std::int32_t(const TFont& windowFont)> MeasureTextHeight;
};

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner, const TScreenMetrics& metrics = {});
    ~TForm1() override;

    const char* ClassName() const override { return "TForm1"; }

    // Published references: set and cleared by the names of the components that the window owns.
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TPanel* Panel1 = nullptr;
    TMemo* Memo1 = nullptr;

    // The published handlers, found by name; each runs its command when set.
    void Button1Click(TComponent* sender);
    void Button2Click(TComponent* sender);
    TNotifyEvent FindMethod(std::string_view name);
    // The Restore command's pause, blocking the thread; tests put a clock of their own here.
    std::function<void(int milliseconds)> Pause;

    // The layout as the window was built from it, scaled to the screen.
    const TFormLayout& Layout() const { return FLayout; }

private:
    void ApplyFormSettings();
    void CreateControl(const TLayoutControl& layout);

    TFormLayout FLayout;
};

// The main window: set as soon as the window object exists, before its construction runs.
extern TForm1* Form1;
