/*
 * Sets up a memo's defaults and reports changes: edited lines reach observers as a change of
 * caption, scroll bars and wrapping as one of appearance.
 */
#include "paneldesc/components/Memo.h"

TMemo::TMemo(TComponent* owner) : TWinControl(owner) {
    FLines.OnChange = [this] { Changed(TChange::Caption); };
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
    SetParentFlag(pvColor, false);
    SetTabStop(true);
}

void TMemo::SetScrollBars(TScrollStyle value) {
    if (FScrollBars == value) return;
    FScrollBars = value;
    Changed(TChange::Appearance);
}

void TMemo::SetWordWrap(bool value) {
    if (FWordWrap == value) return;
    FWordWrap = value;
    Changed(TChange::Appearance);
}
