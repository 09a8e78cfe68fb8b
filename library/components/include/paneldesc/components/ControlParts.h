#pragma once
// The sub-objects that a control owns for its whole life: margins, padding, size constraints, touch manager.

#include "paneldesc/components/ControlTypes.h"

#include <cstdint>
#include <functional>

// Four distances, each 0 or more; Margins defaults to 3 each, Padding to 0 each.
class TSpacing {
public:
    explicit TSpacing(std::int32_t initial) : FLeft(initial), FTop(initial), FRight(initial), FBottom(initial) {}
    std::int32_t GetLeft() const { return FLeft; }
    std::int32_t GetTop() const { return FTop; }
    std::int32_t GetRight() const { return FRight; }
    std::int32_t GetBottom() const { return FBottom; }
    void SetLeft(std::int32_t value) { Update(FLeft, value); }
    void SetTop(std::int32_t value) { Update(FTop, value); }
    void SetRight(std::int32_t value) { Update(FRight, value); }
    void SetBottom(std::int32_t value) { Update(FBottom, value); }
    std::function<void()> OnChange;

private:
    void Update(std::int32_t& field, std::int32_t value) {
        if (field == value) return;
        field = value;
        if (OnChange) OnChange();
    }
    std::int32_t FLeft, FTop, FRight, FBottom;
};

class TMargins : public TSpacing {
public:
    TMargins() : TSpacing(3) {}
};

class TPadding : public TSpacing {
public:
    TPadding() : TSpacing(0) {}
};

// Limits of a control's width and height; 0 means no limit.
class TSizeConstraints {
public:
    std::int32_t GetMaxHeight() const { return FMaxHeight; }
    std::int32_t GetMaxWidth() const { return FMaxWidth; }
    std::int32_t GetMinHeight() const { return FMinHeight; }
    std::int32_t GetMinWidth() const { return FMinWidth; }
    // A maximum above 0 that is smaller than the minimum lowers the minimum to it.
    void SetMaxHeight(std::int32_t value) { SetMax(FMaxHeight, FMinHeight, value); }
    void SetMaxWidth(std::int32_t value) { SetMax(FMaxWidth, FMinWidth, value); }
    void SetMinHeight(std::int32_t value) { Update(FMinHeight, value); }
    void SetMinWidth(std::int32_t value) { Update(FMinWidth, value); }
    // The width or height that the limits allow.
    std::int32_t ConstrainWidth(std::int32_t width) const { return Constrain(width, FMaxWidth, FMinWidth); }
    std::int32_t ConstrainHeight(std::int32_t height) const { return Constrain(height, FMaxHeight, FMinHeight); }
    std::function<void()> OnChange;

private:
    static std::int32_t Constrain(std::int32_t value, std::int32_t max, std::int32_t min) {
        if (max > 0 && value > max) return max;
        if (min > 0 && value < min) return min;
        return value;
    }
    void SetMax(std::int32_t& max, std::int32_t& min, std::int32_t value) {
        if (max == value) return;
        max = value;
        if (value > 0 && value < min) min = value;
        Changed();
    }
    void Update(std::int32_t& field, std::int32_t value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed() {
        if (OnChange) OnChange();
    }
    std::int32_t FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

// The touch settings of a control. The tablet options follow the parent (see TControl).
class TTouchManager {
public:
    TComponent* GetGestureManager() const { return FGestureManager; }
    TInteractiveGestures GetInteractiveGestures() const { return FInteractiveGestures; }
    void SetInteractiveGestures(TInteractiveGestures value) { FInteractiveGestures = value; }
    TInteractiveGestureOptions GetInteractiveGestureOptions() const { return FInteractiveGestureOptions; }
    void SetInteractiveGestureOptions(TInteractiveGestureOptions value) { FInteractiveGestureOptions = value; }

private:
    friend class TControl;
    TComponent* FGestureManager = nullptr;
    TInteractiveGestures FInteractiveGestures = SetOf(igPressAndTap);
    TInteractiveGestureOptions FInteractiveGestureOptions = SetOf(igoParentPassthrough);
};
