#pragma once
// TButton: a push button that raises OnClick.

#include "paneldesc/components/WinControl.h"

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner) : TWinControl(owner) {
        SetBounds(0, 0, 75, 25);
        SetTabStop(true);
    }
    const char* ClassName() const override { return "TButton"; }
};
