/*
 * Manages the children of a control: their stacking order, their tab order, the values they follow
 * and their layout. TControl::SetParent enters and removes them, and destroying the parent deletes
 * those still in it. AlignControls lays out the area inside the padding: aligned children cut
 * their room from it in a fixed order, then unaligned ones are moved by their anchors. It assigns
 * bounds through SetAlignedBounds, which does not ask for another round.
 */
#include "paneldesc/components/WinControl.h"
#include "paneldesc/components/Wrap.h"

#include <algorithm>

namespace {

template <typename T> void EraseOne(std::vector<T*>& list, T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

// The place counts after the item is taken out and is limited to the end: moving A to 1 in A, B, C
// gives B, A, C.
template <typename T> void MoveTo(std::vector<T*>& list, T* item, std::size_t place) {
    EraseOne(list, item);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(place, list.size())), item);
}

} // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    FPadding.OnChange = [this] { AlignControls(); };
}

// Each deleted child removes itself from FChildren through SetParent, which is what ends the loop.
TWinControl::~TWinControl() {
    // A parent frees the controls that are still placed in it.
    while (!FChildren.empty()) delete FChildren.back();
    // Called here, while the dynamic type is still TWinControl, so that the parent also finds its
    // tab list entry.
    LeaveBeforeDestruction();
}

// Only keeps the lists; the child's own parent field is set by SetParent, which is the way to
// place a control.
void TWinControl::InsertControl(TControl& child) {
    FChildren.push_back(&child);
    if (auto* windowed = dynamic_cast<TWinControl*>(&child)) FTabList.push_back(windowed);
}

void TWinControl::RemoveControl(TControl& child) {
    EraseOne(FChildren, &child);
    if (auto* windowed = dynamic_cast<TWinControl*>(&child)) EraseOne(FTabList, windowed);
}

void TWinControl::BringToFront(TControl& child) {
    if (child.GetParent() != this) return;
    // The end of the list is the front, and place 0 the back.
    MoveTo(FChildren, &child, FChildren.size());
    child.Changed(TChange::ZOrder);
}

void TWinControl::SendToBack(TControl& child) {
    if (child.GetParent() != this) return;
    MoveTo(FChildren, &child, 0);
    child.Changed(TChange::ZOrder);
}

std::int32_t TWinControl::GetTabOrder() const {
    TWinControl* parent = GetParent();
    if (!parent) return -1;
    const auto& list = parent->FTabList;
    return static_cast<std::int32_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(std::int32_t value) {
    // Narrowed to 16 bits first, so 65535 becomes -1 and, after loading, means the first place.
    auto order = static_cast<std::int16_t>(value);
    if (Loading()) {
        // Siblings may still be missing while loading, so the order is kept until the parent's
        // FixupTabList.
        FRememberedTabOrder = order;
        return;
    }
    TWinControl* parent = GetParent();
    if (!parent) return;
    std::size_t place = order < 0 ? 0 : static_cast<std::size_t>(order);
    // The list holds this control, so its size is at least 1 and the subtraction cannot wrap.
    MoveTo(parent->FTabList, this, std::min(place, parent->FTabList.size() - 1));
}

void TWinControl::FixupTabList() {
    std::vector<TWinControl*> remembered;
    for (TWinControl* child : FTabList)
        if (child->FRememberedTabOrder >= 0) remembered.push_back(child);
    // Placed in ascending order, so that a later move does not push an earlier one off its place.
    // A, B, C with orders 2, 0, 1 become B, A, C, then B, C, A, and A stays last.
    std::stable_sort(remembered.begin(), remembered.end(),
                     [](TWinControl* a, TWinControl* b) { return a->FRememberedTabOrder < b->FRememberedTabOrder; });
    for (TWinControl* child : remembered) {
        std::size_t place = static_cast<std::size_t>(child->FRememberedTabOrder);
        // Marks the order as used, so another pass does not move the child again.
        child->FRememberedTabOrder = -1;
        MoveTo(FTabList, child, std::min(place, FTabList.size() - 1));
    }
}

void TWinControl::ParentValueChanged(TParentValue which) {
    for (TControl* child : FChildren)
        if (child->GetParentFlag(which)) child->TakeParentValue(which);
}

void TWinControl::EnableAlign() {
    // The counter lets blocks nest: only the call that brings it to 0 aligns, and a surplus call
    // does nothing.
    if (FAlignDisabled > 0 && --FAlignDisabled == 0) AlignControls();
}

void TWinControl::AlignControls() {
    if (FAlignDisabled > 0) return;
    std::int32_t left = FPadding.GetLeft();
    std::int32_t top = FPadding.GetTop();
    std::int32_t right = Wrap32(std::int64_t(ClientWidth()) - FPadding.GetRight());
    std::int32_t bottom = Wrap32(std::int64_t(ClientHeight()) - FPadding.GetBottom());
    // Top and bottom take the full width before left and right share what lies between. In an area
    // of 200 by 100, a top child 20 high and a left child 50 wide leave alClient 150 by 80 at (50,
    // 20).
    static constexpr TAlign Order[] = {alTop, alBottom, alLeft, alRight, alClient};
    // A copy, because observers told of new bounds may change the list of children.
    std::vector<TControl*> children = FChildren;
    for (TAlign align : Order)
        for (TControl* child : children)
            if (child->GetVisible() && child->GetAlign() == align) AlignChild(*child, left, top, right, bottom);
    // Hidden children are moved too, so their anchor distances hold when they are shown; alCustom
    // is left alone.
    for (TControl* child : children)
        if (child->GetAlign() == alNone) AnchorChild(*child);
}

// Aligns one child against its side of the remaining area and takes its room from that area. A child anchored
// to the opposite side too keeps that edge and stretches.
void TWinControl::AlignChild(TControl& child, std::int32_t& left, std::int32_t& top, std::int32_t& right,
                             std::int32_t& bottom) {
    TRect r = child.BoundsRect();
    TAnchors anchors = child.GetAnchors();
    switch (child.GetAlign()) {
    case alTop:
        r = {left, top, Extent32(left, right), r.Height};
        // The bottom edge keeps its distance: with a client height of 200, a distance of 150 and
        // top 0, the height is 50.
        if (InSet(anchors, akBottom)) r.Height = Extent32(top, std::int64_t(ClientHeight()) - child.AnchorBottom());
        top = Wrap32(std::int64_t(top) + r.Height);
        break;
    case alBottom:
        r.Left = left;
        r.Width = Extent32(left, right);
        if (InSet(anchors, akTop))
            r.Height = Extent32(r.Top, bottom);
        else
            r.Top = Wrap32(std::int64_t(bottom) - r.Height);
        // The minimum keeps the area from growing when the child's top lies below its bottom edge.
        bottom = std::min(bottom, r.Top);
        break;
    case alLeft:
        r = {left, top, r.Width, Extent32(top, bottom)};
        if (InSet(anchors, akRight)) r.Width = Extent32(left, std::int64_t(ClientWidth()) - child.AnchorRight());
        left = Wrap32(std::int64_t(left) + r.Width);
        break;
    case alRight:
        r.Top = top;
        r.Height = Extent32(top, bottom);
        if (InSet(anchors, akLeft))
            r.Width = Extent32(r.Left, right);
        else
            r.Left = Wrap32(std::int64_t(right) - r.Width);
        right = std::min(right, r.Left);
        break;
    case alClient: r = {left, top, Extent32(left, right), Extent32(top, bottom)}; break;
    case alNone:
    case alCustom: return;
    }
    child.SetAlignedBounds(r);
}

// Keeps a child's distance to the right and bottom edges that it is anchored to.
void TWinControl::AnchorChild(TControl& child) {
    // For a client width grown from 300 to 400, a child at 10, 270 wide with 20 to the right, gets
    // the edge 380. Anchored left and right it becomes 370 wide; anchored right only, it moves to
    // 110.
    TRect r = child.BoundsRect();
    TAnchors anchors = child.GetAnchors();
    if (InSet(anchors, akRight)) {
        std::int32_t edge = Wrap32(std::int64_t(ClientWidth()) - child.AnchorRight());
        if (InSet(anchors, akLeft))
            r.Width = Extent32(r.Left, edge);
        else
            r.Left = Wrap32(std::int64_t(edge) - r.Width);
    }
    if (InSet(anchors, akBottom)) {
        std::int32_t edge = Wrap32(std::int64_t(ClientHeight()) - child.AnchorBottom());
        if (InSet(anchors, akTop))
            r.Height = Extent32(r.Top, edge);
        else
            r.Top = Wrap32(std::int64_t(edge) - r.Height);
    }
    if (r != child.BoundsRect()) child.SetAlignedBounds(r);
}
