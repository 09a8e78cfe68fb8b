/*
 * Sets up a panel's defaults and guards its border values: one out of range is ignored and the old
 * one stays.
 */
#include "paneldesc/components/Panel.h"

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    SetParentBackground(true);
}

void TPanel::SetBevelWidth(std::int32_t value) {
    if (value < 1) return;
    UpdateField(FBevelWidth, value);
}

void TPanel::SetBorderWidth(std::int32_t value) {
    if (value < 0) return;
    UpdateField(FBorderWidth, value);
}

void TPanel::SetBorderStyle(TBorderStyle value) {
    if (value != bsNone && value != bsSingle) return;
    UpdateField(FBorderStyle, value);
}

void TPanel::SetParentBackground(bool value) {
    FParentBackgroundSet = true;
    UpdateField(FParentBackground, value);
}

// A single border takes 2 units with Ctl3D and 1 without; no border takes none.
std::int32_t TPanel::FrameWidth() const {
    if (FBorderStyle != bsSingle) return 0;
    return GetCtl3D() ? 2 : 1;
}
