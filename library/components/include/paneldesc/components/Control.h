#pragma once
// TControl: a component shown in a parent's client area, with bounds, alignment, caption, colour, font and the
// values that follow the parent.

#include "paneldesc/components/Component.h"
#include "paneldesc/components/ControlParts.h"
#include "paneldesc/components/ControlTypes.h"
#include "paneldesc/components/Graphics.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TControl;
class TWinControl;

// What changed on a control; an on-screen peer redraws or moves itself accordingly.
// Repaint asks for painting at once, before the caller goes on. ChildAdded is told to the new parent of a
// control, after the control's own Parent notice, so that a shown parent can show the control too.
enum class TChange : std::uint8_t {
    Bounds,
    Caption,
    Color,
    Font,
    Visible,
    Parent,
    ZOrder,
    Appearance,
    Repaint,
    Destroying,
    ChildAdded
};

class TControlObserver {
public:
    virtual ~TControlObserver() = default;
    virtual void Changed(TControl& control, TChange change) = 0;
};

// The seven values that can follow the parent, each with its flag.
enum TParentValue : std::uint8_t {
    pvColor,
    pvFont,
    pvShowHint,
    pvBiDiMode,
    pvDoubleBuffered,
    pvCtl3D,
    pvTabletOptions,
    ParentValueCount
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    const char* ClassName() const override { return "TControl"; }
    // Outside the applying state, a caption equal to the old name follows the new name.
    void SetName(const std::string& newName) override;

    TWinControl* GetParent() const { return FParent; }
    void SetParent(TWinControl* parent);

    // Bounds, limited by Constraints whenever they are set.
    std::int32_t GetLeft() const { return FBounds.Left; }
    std::int32_t GetTop() const { return FBounds.Top; }
    std::int32_t GetWidth() const { return FBounds.Width; }
    std::int32_t GetHeight() const { return FBounds.Height; }
    void SetLeft(std::int32_t value) { SetBounds(value, FBounds.Top, FBounds.Width, FBounds.Height); }
    void SetTop(std::int32_t value) { SetBounds(FBounds.Left, value, FBounds.Width, FBounds.Height); }
    void SetWidth(std::int32_t value) { SetBounds(FBounds.Left, FBounds.Top, value, FBounds.Height); }
    void SetHeight(std::int32_t value) { SetBounds(FBounds.Left, FBounds.Top, FBounds.Width, value); }
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    const TRect& BoundsRect() const { return FBounds; }
    // The bounds last given directly: not by the parent's alignment, not while a description is applied.
    const TRect& ExplicitBounds() const { return FExplicit; }
    void SetExplicitBounds(const TRect& bounds) { FExplicit = bounds; }
    virtual std::int32_t ClientWidth() const { return FBounds.Width; }
    virtual std::int32_t ClientHeight() const { return FBounds.Height; }

    TSizeConstraints& Constraints() { return FConstraints; }
    TMargins& Margins() { return FMargins; }
    bool GetAlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool value);
    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign value);
    TAnchors GetAnchors() const { return FAnchors; }
    void SetAnchors(TAnchors value);

    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    virtual std::u16string GetText() const { return FText; }
    virtual void SetText(const std::u16string& value);
    std::u16string GetCaption() const { return GetText(); }
    void SetCaption(const std::u16string& value) { SetText(value); }

    // The values that follow the parent. Setting a value to something new clears its flag; setting a flag to
    // True takes the parent's value at once, unless a description is being applied.
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool value) { SetFollowing(FShowHint, value, pvShowHint); }
    TBiDiMode GetBiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode value) { SetFollowing(FBiDiMode, value, pvBiDiMode); }
    bool GetDoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool value) { SetFollowing(FDoubleBuffered, value, pvDoubleBuffered); }
    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool value) { SetFollowing(FCtl3D, value, pvCtl3D); }
    TTabletOptions GetTabletOptions() const { return FTabletOptions; }
    void SetTabletOptions(TTabletOptions value) { SetFollowing(FTabletOptions, value, pvTabletOptions); }
    bool GetParentFlag(TParentValue which) const { return FParentFlags[which]; }
    void SetParentFlag(TParentValue which, bool value);
    // Every value whose flag is True takes the parent's value.
    void TakeParentValues();
    void TakeParentValue(TParentValue which);

    TTouchManager& Touch() { return FTouch; }
    void SetGestureManager(TComponent* value) { SetReference(FTouch.FGestureManager, value); }

    // Values that are held, stored and restored; this system gives them no further behaviour.
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(std::int32_t value) { FCursor = static_cast<TCursor>(value); }
    TCursor GetDragCursor() const { return FDragCursor; }
    void SetDragCursor(std::int32_t value) { FDragCursor = static_cast<TCursor>(value); }
    const std::u16string& GetHint() const { return FHint; }
    void SetHint(const std::u16string& value) { FHint = value; }
    THelpType GetHelpType() const { return FHelpType; }
    void SetHelpType(THelpType value) { FHelpType = value; }
    const std::u16string& GetHelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const std::u16string& value) { FHelpKeyword = value; }
    std::int32_t GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(std::int32_t value) { FHelpContext = value; }
    TComponent* GetCustomHint() const { return FCustomHint; }
    void SetCustomHint(TComponent* value) { SetReference(FCustomHint, value); }
    bool GetParentCustomHint() const { return FParentCustomHint; }
    void SetParentCustomHint(bool value) { FParentCustomHint = value; }
    TComponent* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent* value) { SetReference(FPopupMenu, value); }
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) { FAutoSize = value; }
    TDragKind GetDragKind() const { return FDragKind; }
    void SetDragKind(TDragKind value) { FDragKind = value; }
    TDragMode GetDragMode() const { return FDragMode; }
    void SetDragMode(TDragMode value) { FDragMode = value; }

    // Event handlers by event name ("OnClick"); an empty handler is none.
    TNotifyEvent GetEvent(const std::string& name) const;
    void SetEvent(const std::string& name, TNotifyEvent handler);
    // Raises OnClick with this control as sender.
    void Click();

    // Paints at once what needs painting (through the on-screen peer; nothing without one).
    void Update() { Changed(TChange::Repaint); }

    void AddObserver(TControlObserver& observer);
    void RemoveObserver(TControlObserver& observer);

    void Notification(TComponent& component, TOperation operation) override;
    void Loaded() override;

protected:
    void Changed(TChange change);
    // Tells the observers and leaves the parent, once; each destructor that still needs its own class to do
    // so (a windowed control leaves its parent's tab order) calls it.
    void LeaveBeforeDestruction();
    // Gives the bounds without touching the explicit bounds (the parent's alignment).
    void SetAlignedBounds(const TRect& bounds);
    // The distances to the parent's right and bottom edges that anchoring keeps.
    void UpdateAnchorRules();
    std::int32_t AnchorRight() const { return FAnchorRight; }
    std::int32_t AnchorBottom() const { return FAnchorBottom; }
    // Hooks of a control that contains others: its size changed, one of its following values changed, and
    // the tab order of its children is to be arranged after a description was applied.
    virtual void Resized() {}
    virtual void ParentValueChanged(TParentValue) {}
    virtual void FixupTabList() {}

private:
    friend class TWinControl;
    template <typename T> void SetFollowing(T& field, T value, TParentValue which) {
        if (field == value) return;
        field = value;
        FParentFlags[which] = false;
        ValueChanged(which);
    }
    void ValueChanged(TParentValue which);
    void FontChanged();
    void ConstraintsChanged();
    void SetReference(TComponent*& field, TComponent* value);
    void ApplyBounds(TRect bounds, bool direct);
    void RequestAlign();

    TWinControl* FParent = nullptr;
    bool FDestructionBegun = false;
    TRect FBounds;
    TRect FExplicit;
    std::int32_t FAnchorRight = 0;
    std::int32_t FAnchorBottom = 0;
    TSizeConstraints FConstraints;
    TMargins FMargins;
    bool FAlignWithMargins = false;
    TAlign FAlign = alNone;
    TAnchors FAnchors = SetOf(akLeft, akTop);
    bool FVisible = true;
    bool FEnabled = true;
    std::u16string FText;

    TColor FColor = clWindow;
    TFont FFont;
    bool FShowHint = false;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FDoubleBuffered = false;
    bool FCtl3D = false;
    TTabletOptions FTabletOptions = SetOf(toPressAndHold);
    bool FParentFlags[ParentValueCount] = {true, true, true, true, true, true, true};
    bool FTakingParentFont = false;
    TTouchManager FTouch;

    TCursor FCursor = crDefault;
    TCursor FDragCursor = crDrag;
    std::u16string FHint;
    THelpType FHelpType = htContext;
    std::u16string FHelpKeyword;
    std::int32_t FHelpContext = 0;
    TComponent* FCustomHint = nullptr;
    bool FParentCustomHint = true;
    TComponent* FPopupMenu = nullptr;
    bool FAutoSize = false;
    TDragKind FDragKind = dkDrag;
    TDragMode FDragMode = dmManual;
    std::map<std::string, TNotifyEvent> FEvents;
    std::vector<TControlObserver*> FObservers;
};
