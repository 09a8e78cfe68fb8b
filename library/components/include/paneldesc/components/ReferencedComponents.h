#pragma once
// The classes that a control's component references may designate: hints, popup menus, gesture managers.

#include "paneldesc/components/Component.h"

class TCustomHint : public TComponent {
public:
    using TComponent::TComponent;
    const char* ClassName() const override { return "TCustomHint"; }
};

class TPopupMenu : public TComponent {
public:
    using TComponent::TComponent;
    const char* ClassName() const override { return "TPopupMenu"; }
};

class TCustomGestureManager : public TComponent {
public:
    using TComponent::TComponent;
    const char* ClassName() const override { return "TCustomGestureManager"; }
};
