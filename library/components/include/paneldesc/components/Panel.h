/*
 * Adds a frame, a caption layout and docking flags to a container control. The frame matters
 * beyond drawing: its width is taken off both sides to give the client size, which the container's
 * layout code can read through the virtual overrides. Settings that affect the look pass through
 * one helper that reports an appearance change, while flags such as locking or docking are simply
 * stored. A few values, the design size among them, are only carried along for saving.
 */
#pragma once
// TPanel: a rectangle with a bevelled frame and a caption; the component whose state is saved and restored.

#include "paneldesc/components/WinControl.h"
#include "paneldesc/components/Wrap.h"

#include <cstdint>

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment : std::uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelKind : std::uint8_t { bkNone, bkTile, bkSoft, bkFlat };
// Each position is a bit number in TBevelEdges, so left with right is 1 + 4 = 5.
enum TBevelEdge : std::uint8_t { beLeft, beTop, beRight, beBottom };
using TBevelEdges = std::uint8_t;

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);
    const char* ClassName() const override { return "TPanel"; }

    std::int32_t ClientWidth() const override {
        // The frame counts twice, once for each side: a width of 100 with a frame of 2 leaves 96.
        // Nothing stops the result at 0, so a width of 1 with a frame of 1 gives -1. Both operands
        // are widened first to keep the doubling and the subtraction from overflowing 32 bits.
        return Wrap32(std::int64_t(GetWidth()) - 2 * std::int64_t(FrameWidth()));
    }
    std::int32_t ClientHeight() const override {
        return Wrap32(std::int64_t(GetHeight()) - 2 * std::int64_t(FrameWidth()));
    }

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value) { UpdateField(FAlignment, value); }
    TVerticalAlignment GetVerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TVerticalAlignment value) { UpdateField(FVerticalAlignment, value); }
    TBevelEdges GetBevelEdges() const { return FBevelEdges; }
    void SetBevelEdges(TBevelEdges value) { UpdateField(FBevelEdges, value); }
    TBevelCut GetBevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value) { UpdateField(FBevelInner, value); }
    TBevelKind GetBevelKind() const { return FBevelKind; }
    void SetBevelKind(TBevelKind value) { UpdateField(FBevelKind, value); }
    TBevelCut GetBevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value) { UpdateField(FBevelOuter, value); }
    std::int32_t GetBevelWidth() const { return FBevelWidth; }
    // A width below 1 is refused: the panel keeps its width.
    void SetBevelWidth(std::int32_t value);
    std::int32_t GetBorderWidth() const { return FBorderWidth; }
    // A negative width is refused: the panel keeps its width.
    void SetBorderWidth(std::int32_t value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    // Only bsNone and bsSingle; any other value is refused.
    void SetBorderStyle(TBorderStyle value);
    bool GetFullRepaint() const { return FFullRepaint; }
    // Stored without a call to Changed, unlike the setters built on UpdateField; the same holds
    // for the locked, dock manager and dock site flags.
    void SetFullRepaint(bool value) { FFullRepaint = value; }
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }
    bool GetShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool value) { UpdateField(FShowCaption, value); }
    bool GetUseDockManager() const { return FUseDockManager; }
    void SetUseDockManager(bool value) { FUseDockManager = value; }
    bool GetDockSite() const { return FDockSite; }
    void SetDockSite(bool value) { FDockSite = value; }
    bool GetParentBackground() const { return FParentBackground; }
    // Marks the value as set, whatever it is.
    void SetParentBackground(bool value);
    // Tells a value that was set from the initial one: the background flag is already true at the
    // start, so its value alone cannot show whether anyone chose it.
    bool ParentBackgroundSet() const { return FParentBackgroundSet; }

    // The is-control flag and the design size, written only as extra entries.
    bool GetIsControl() const { return FIsControl; }
    void SetIsControl(bool value) { FIsControl = value; }
    std::int32_t DesignWidth() const { return FDesignWidth; }
    std::int32_t DesignHeight() const { return FDesignHeight; }
    // Records both numbers as given, with no range check, and leaves the panel's actual bounds
    // untouched.
    void SetDesignSize(std::int32_t width, std::int32_t height) {
        FDesignWidth = width;
        FDesignHeight = height;
    }

private:
    // The border and the bevels that lie inside the bounds.
    std::int32_t FrameWidth() const;
    // An equal value returns early, so setting the same thing twice causes one change report at
    // most. The field is written before Changed is called, which lets whatever reacts to it read
    // the new state.
    template <typename T> void UpdateField(T& field, T value) {
        if (field == value) return;
        field = value;
        Changed(TChange::Appearance);
    }

    TAlignment FAlignment = taCenter;
    TVerticalAlignment FVerticalAlignment = taVerticalCenter;
    // All four edges, the mask 15.
    TBevelEdges FBevelEdges = SetOf(beLeft, beTop, beRight, beBottom);
    TBevelCut FBevelInner = bvNone;
    TBevelKind FBevelKind = bkNone;
    TBevelCut FBevelOuter = bvRaised;
    std::int32_t FBevelWidth = 1;
    std::int32_t FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    bool FFullRepaint = true;
    bool FLocked = false;
    bool FShowCaption = true;
    bool FUseDockManager = true;
    bool FDockSite = false;
    bool FParentBackground = true;
    // Starts false and is turned on by SetParentBackground even when the value passed is the true
    // that FParentBackground already holds.
    bool FParentBackgroundSet = false;
    bool FIsControl = false;
    std::int32_t FDesignWidth = 0;
    std::int32_t FDesignHeight = 0;
};
