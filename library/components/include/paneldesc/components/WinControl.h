#pragma once
// TWinControl: a control that contains others: their placement and stacking order, tab order and alignment.

#include "paneldesc/components/Control.h"

#include <cstdint>
#include <vector>

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    const char* ClassName() const override { return "TWinControl"; }

    // The controls placed in this one, in placement order, which is also the stacking order (last on top).
    const std::vector<TControl*>& ChildControls() const { return FChildren; }
    int ControlCount() const { return static_cast<int>(FChildren.size()); }
    TControl* Controls(int index) const { return FChildren.at(static_cast<std::size_t>(index)); }
    void BringToFront(TControl& child);
    void SendToBack(TControl& child);

    // The 0-based place in the parent's tab order, -1 without a parent.
    std::int32_t GetTabOrder() const;
    // Moves this control to that place (16 bits count; clamped to the list); while a description is being
    // applied the value is only remembered; without a parent nothing happens.
    void SetTabOrder(std::int32_t value);
    const std::vector<TWinControl*>& TabList() const { return FTabList; }
    bool GetTabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }

    TPadding& Padding() { return FPadding; }

    // Holds back the alignment of the children until EnableAlign has balanced every DisableAlign.
    void DisableAlign() { ++FAlignDisabled; }
    void EnableAlign();
    // Places the aligned and the anchored children in the client area narrowed by Padding.
    void AlignControls();

protected:
    // Arranges the tab order of the children by the values remembered while a description was applied.
    void FixupTabList() override;
    void Resized() override { AlignControls(); }
    // The children whose flag is True follow the new value.
    void ParentValueChanged(TParentValue which) override;

private:
    friend class TControl;
    void InsertControl(TControl& child);
    void RemoveControl(TControl& child);
    void AlignChild(TControl& child, std::int32_t& left, std::int32_t& top, std::int32_t& right, std::int32_t& bottom);
    void AnchorChild(TControl& child);

    std::vector<TControl*> FChildren;
    std::vector<TWinControl*> FTabList;
    std::int16_t FRememberedTabOrder = -1;
    bool FTabStop = false;
    TPadding FPadding;
    int FAlignDisabled = 0;
};
