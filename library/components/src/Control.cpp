/*
 * Implements what a control has apart from children: bounds, alignment, anchors, values followed
 * from the parent, events and observers. Setters ignore an unchanged value, then store it, tell
 * observers through Changed and, where the layout depends on it, ask the parent to align again.
 * Bounds set directly are kept apart from bounds the parent assigns while aligning, which stops
 * the two from calling each other endlessly. While loading, followed values, explicit bounds and
 * tab order are held back, and Loaded settles the followed values, tab order and anchor distances.
 */
#include "paneldesc/components/Control.h"
#include "paneldesc/components/Wrap.h"

#include "paneldesc/components/WinControl.h"
#include "paneldesc/core/Unicode.h"

#include <algorithm>

TControl::TControl(TComponent* owner) : TComponent(owner) {
    FFont.OnChange = [this] { FontChanged(); };
    FConstraints.OnChange = [this] { ConstraintsChanged(); };
    FMargins.OnChange = [this] { RequestAlign(); };
}

TControl::~TControl() { LeaveBeforeDestruction(); }

// Runs once, from the first destructor that calls it. TWinControl calls it itself, because
// RemoveControl finds the tab list entry by a dynamic_cast that fails once only the TControl part
// is left. Observers hear Destroying and are then dropped, so the change of parent does not reach
// them.
void TControl::LeaveBeforeDestruction() {
    if (FDestructionBegun) return;
    FDestructionBegun = true;
    Changed(TChange::Destroying);
    FObservers.clear();
    SetParent(nullptr);
}

void TControl::SetName(const std::string& newName) {
    std::string oldName = GetName();
    // Compared before the rename, while the old name is known. A control "Button1" with the text
    // "Button1" that becomes "OkButton" gets that text too; a text set by hand stays.
    bool captionFollows = !Loading() && FText == Utf8ToUtf16(oldName);
    TComponent::SetName(newName);
    if (captionFollows && GetName() != oldName) SetText(Utf8ToUtf16(GetName()));
}

void TControl::SetParent(TWinControl* parent) {
    if (FParent == parent) return;
    if (FParent) FParent->RemoveControl(*this);
    FParent = parent;
    if (parent) {
        parent->InsertControl(*this);
        TakeParentValues();
        // Measured against the new parent before RequestAlign; with the distances from the old
        // one, AnchorChild would move the control.
        UpdateAnchorRules();
    }
    Changed(TChange::Parent);
    if (parent) parent->Changed(TChange::ChildAdded);
    RequestAlign();
}

void TControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    ApplyBounds({left, top, width, height}, true);
}

void TControl::SetAlignedBounds(const TRect& bounds) { ApplyBounds(bounds, false); }

// Limits are applied first, so every comparison and notification below sees the size really used.
// A direct call also records the explicit bounds, measures the anchors and asks for alignment. The
// parent's own aligning passes false: otherwise it would start itself again and overwrite the
// distances it is meant to keep.
void TControl::ApplyBounds(TRect bounds, bool direct) {
    bounds.Width = FConstraints.ConstrainWidth(bounds.Width);
    bounds.Height = FConstraints.ConstrainHeight(bounds.Height);
    bool moved = bounds != FBounds;
    bool resized = bounds.Width != FBounds.Width || bounds.Height != FBounds.Height;
    FBounds = bounds;
    if (direct && !Loading()) FExplicit = FBounds;
    if (direct) UpdateAnchorRules();
    if (moved) Changed(TChange::Bounds);
    if (resized) Resized();
    if (direct && moved) RequestAlign();
}

void TControl::UpdateAnchorRules() {
    if (!FParent) return;
    // In a parent 300 wide, a control at 10 with width 100 keeps 190 to the right edge.
    FAnchorRight = Wrap32(std::int64_t(FParent->ClientWidth()) - FBounds.Left - FBounds.Width);
    FAnchorBottom = Wrap32(std::int64_t(FParent->ClientHeight()) - FBounds.Top - FBounds.Height);
}

void TControl::RequestAlign() {
    if (FParent) FParent->AlignControls();
}

// Setting the same bounds again passes them through the new limits.
void TControl::ConstraintsChanged() { SetBounds(FBounds.Left, FBounds.Top, FBounds.Width, FBounds.Height); }

void TControl::SetAlignWithMargins(bool value) {
    if (FAlignWithMargins == value) return;
    FAlignWithMargins = value;
    RequestAlign();
}

void TControl::SetAlign(TAlign value) {
    if (FAlign == value) return;
    TAlign oldAlign = FAlign;
    FAlign = value;
    FAnchors = NaturalAnchors(value);
    // Back to alNone, the control returns to the bounds last set directly, not to those alignment
    // gave it. FAlign already holds the new value here, so the aligning that SetBounds starts
    // treats the control as unaligned.
    if (!Loading() && oldAlign != alCustom && value == alNone)
        SetBounds(FExplicit.Left, FExplicit.Top, FExplicit.Width, FExplicit.Height);
    RequestAlign();
}

void TControl::SetAnchors(TAnchors value) {
    if (FAnchors == value) return;
    FAnchors = value;
    // New anchors move nothing; the distances are taken from the present position. While loading
    // this is left to Loaded.
    if (!Loading()) UpdateAnchorRules();
}

void TControl::SetVisible(bool value) {
    if (FVisible == value) return;
    FVisible = value;
    Changed(TChange::Visible);
    RequestAlign();
}

void TControl::SetEnabled(bool value) {
    if (FEnabled == value) return;
    FEnabled = value;
    Changed(TChange::Appearance);
}

void TControl::SetText(const std::u16string& value) {
    if (FText == value) return;
    FText = value;
    Changed(TChange::Caption);
}

void TControl::SetColor(TColor value) { SetFollowing(FColor, value, pvColor); }

void TControl::FontChanged() {
    // A font changed from outside stops following the parent; one copied by TakeParentValue goes
    // on following.
    if (!FTakingParentFont) FParentFlags[pvFont] = false;
    ValueChanged(pvFont);
}

void TControl::ValueChanged(TParentValue which) {
    if (which == pvColor) Changed(TChange::Color);
    if (which == pvFont) Changed(TChange::Font);
    if (which != pvColor && which != pvFont) Changed(TChange::Appearance);
    // Hands the value on to children that follow it, and so down the tree.
    ParentValueChanged(which);
}

void TControl::SetParentFlag(TParentValue which, bool value) {
    if (FParentFlags[which] == value) return;
    FParentFlags[which] = value;
    // While loading the flag is only stored, as the parent's value may still change; Loaded takes
    // the value.
    if (value && FParent && !Loading()) TakeParentValue(which);
}

void TControl::TakeParentValues() {
    for (int which = 0; which < ParentValueCount; ++which)
        if (FParentFlags[which]) TakeParentValue(static_cast<TParentValue>(which));
}

void TControl::TakeParentValue(TParentValue which) {
    if (!FParent) return;
    const TControl& parent = *FParent;
    // An equal value ends here without a notice, which also ends the descent through the children.
    auto take = [&](auto& field, auto value) {
        if (field == value) return;
        field = value;
        ValueChanged(which);
    };
    switch (which) {
    case pvColor: take(FColor, parent.FColor); break;
    case pvShowHint: take(FShowHint, parent.FShowHint); break;
    case pvBiDiMode: take(FBiDiMode, parent.FBiDiMode); break;
    case pvDoubleBuffered: take(FDoubleBuffered, parent.FDoubleBuffered); break;
    case pvCtl3D: take(FCtl3D, parent.FCtl3D); break;
    case pvTabletOptions: take(FTabletOptions, parent.FTabletOptions); break;
    case pvFont:
        // Assign reports through FontChanged, which would clear the follow flag without this mark.
        FTakingParentFont = true;
        FFont.Assign(parent.FFont);
        FTakingParentFont = false;
        break;
    case ParentValueCount: break;
    }
}

TNotifyEvent TControl::GetEvent(const std::string& name) const {
    auto found = FEvents.find(name);
    return found == FEvents.end() ? TNotifyEvent() : found->second;
}

void TControl::SetEvent(const std::string& name, TNotifyEvent handler) {
    if (handler)
        FEvents[name] = std::move(handler);
    else
        FEvents.erase(name);
}

void TControl::Click() {
    // The handler is a copy, so it may replace or remove the OnClick entry while it runs.
    if (TNotifyEvent handler = GetEvent("OnClick")) handler(this);
}

void TControl::AddObserver(TControlObserver& observer) {
    if (std::find(FObservers.begin(), FObservers.end(), &observer) == FObservers.end()) FObservers.push_back(&observer);
}

void TControl::RemoveObserver(TControlObserver& observer) {
    FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), &observer), FObservers.end());
}

void TControl::Changed(TChange change) {
    // A copy, because an observer may add or remove observers during the round. One removed
    // meanwhile is still called, so it has to live until the round ends.
    std::vector<TControlObserver*> observers = FObservers;
    for (TControlObserver* observer : observers) observer->Changed(*this, change);
}

// The link only brings the notice that the value is going; the class with the field has to clear
// it in Notification, as done below for hint, menu and gesture manager.
void TControl::SetReference(TComponent*& field, TComponent* value) {
    if (field == value) return;
    field = value;
    if (value) value->FreeNotification(*this);
}

void TControl::Notification(TComponent& component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    if (FCustomHint == &component) FCustomHint = nullptr;
    if (FPopupMenu == &component) FPopupMenu = nullptr;
    if (FTouch.FGestureManager == &component) FTouch.FGestureManager = nullptr;
}

void TControl::Loaded() {
    static constexpr TParentValue Following[] = {pvColor,    pvFont,           pvShowHint,
                                                 pvBiDiMode, pvDoubleBuffered, pvTabletOptions};
    for (TParentValue which : Following)
        if (FParentFlags[which]) TakeParentValue(which);
    FixupTabList();
    if (FParentFlags[pvCtl3D]) TakeParentValue(pvCtl3D);
    TComponent::Loaded();
    // Comes last, when the followed values and the tab order are settled, and replaces distances
    // measured during loading.
    UpdateAnchorRules();
}
