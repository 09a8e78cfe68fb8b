#pragma once
// TMemo: a multi-line text box whose text is its list of lines.

#include "paneldesc/components/Strings.h"
#include "paneldesc/components/WinControl.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

enum TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    const char* ClassName() const override { return "TMemo"; }

    TStrings& Lines() { return FLines; }
    const TStrings& Lines() const { return FLines; }
    std::u16string GetText() const override { return FLines.GetText(); }
    void SetText(const std::u16string& value) override { FLines.SetText(value); }
    // Takes the text over without a copy: a whole file's text is the largest thing a memo holds.
    void SetText(std::u16string&& value) { FLines.SetText(std::move(value)); }

    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    // The most UTF-16 code units that the memo takes; a longer text is refused.
    std::size_t GetMaxTextLength() const { return FMaxTextLength; }
    void SetMaxTextLength(std::size_t value) { FMaxTextLength = value; }
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // Lines wrap only with word wrap on and no horizontal scroll bar.
    bool WrapsLines() const { return FWordWrap && FScrollBars != ssHorizontal && FScrollBars != ssBoth; }

private:
    TStrings FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
    std::size_t FMaxTextLength = 0x7FFFFFFE;
};
