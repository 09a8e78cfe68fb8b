/*
 * Gives a container control a second pair of dimensions, the client size, worked out from the
 * outer size on each call instead of being stored. The frame width and height link the two in both
 * directions: reading subtracts them, setting adds them and passes the sum to the ordinary size
 * setters. The window settings kept beside them are plain stored values whose setters notify
 * nobody.
 */
#pragma once
// TForm: a top-level window; its client area is its size less the frame that the desktop draws.

#include "paneldesc/components/WinControl.h"
#include "paneldesc/components/Wrap.h"

#include <cstdint>

enum TPosition : std::uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TBorderIcon : std::uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = std::uint8_t;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);

    const char* ClassName() const override { return "TForm"; }

    // The subtraction runs in 64 bits, so an extreme width cannot overflow before Wrap32 brings it
    // back to 32. With a frame of 16, a width of 816 gives 800.
    std::int32_t ClientWidth() const override { return Wrap32(std::int64_t(GetWidth()) - FFrameWidth); }
    std::int32_t ClientHeight() const override { return Wrap32(std::int64_t(GetHeight()) - FFrameHeight); }
    // Uses the frame known at the time of the call: 800 asks for an outer width of 800 while the
    // frame is 0, but 816 once it is 16.
    void SetClientWidth(std::int32_t value) { SetWidth(Wrap32(std::int64_t(value) + FFrameWidth)); }
    void SetClientHeight(std::int32_t value) { SetHeight(Wrap32(std::int64_t(value) + FFrameHeight)); }
    // The frame that the desktop adds around the client area; 0 until an on-screen window reports it.
    void SetFrameSize(std::int32_t width, std::int32_t height);

    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    TBorderIcons GetBorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons value) { FBorderIcons = value; }
    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value) { FBorderStyle = value; }
    std::int32_t GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(std::int32_t value) { FPixelsPerInch = value; }

private:
    std::int32_t FFrameWidth = 0;
    std::int32_t FFrameHeight = 0;
    TPosition FPosition = poDefaultPosOnly;
    // Bits 0, 1 and 2, so the mask is 7; biHelp, bit 3, starts out off.
    TBorderIcons FBorderIcons = SetOf(biSystemMenu, biMinimize, biMaximize);
    TFormBorderStyle FBorderStyle = bsSizeable;
    std::int32_t FPixelsPerInch = 96;
};
