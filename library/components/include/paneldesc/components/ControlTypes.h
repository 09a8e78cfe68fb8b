#pragma once
// The enumerations and sets that controls hold, and small value types.

#include <cstdint>
#include <functional>

class TComponent;

enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : std::uint8_t { akLeft, akTop, akRight, akBottom };
// A set is a bit mask: bit n stands for the member at position n.
using TAnchors = std::uint8_t;
enum THelpType : std::uint8_t { htKeyword, htContext };
enum TBiDiMode : std::uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TDragKind : std::uint8_t { dkDrag, dkDock };
enum TDragMode : std::uint8_t { dmManual, dmAutomatic };
// A panel takes bsNone or bsSingle only; a window any of them.
enum TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

using TCursor = std::int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crDrag = -12;

// Tablet options, held in 16 bits.
using TTabletOptions = std::uint16_t;
enum TTabletOption : std::uint8_t {
    toPressAndHold,
    toPenTapFeedback,
    toPenBarrelFeedback,
    toTouchUIForceOn,
    toTouchUIForceOff,
    toTouchSwitch,
    toFlicks,
    toSmoothScrolling,
    toFlickFallbackKeys
};
using TInteractiveGestures = std::uint8_t;
enum TInteractiveGesture : std::uint8_t { igZoom, igPan, igRotate, igTwoFingerTap, igPressAndTap };
using TInteractiveGestureOptions = std::uint8_t;
enum TInteractiveGestureOption : std::uint8_t {
    igoPanSingleFingerHorizontal,
    igoPanSingleFingerVertical,
    igoPanInertia,
    igoPanGutter,
    igoParentPassthrough
};

// The set of the given members.
template <typename... Kinds> constexpr unsigned SetOf(Kinds... kinds) { return (0u | ... | (1u << kinds)); }
template <typename Set> constexpr bool InSet(Set set, unsigned member) { return (set >> member) & 1u; }

inline constexpr TAnchors AllAnchors = SetOf(akLeft, akTop, akRight, akBottom);
// The anchors that setting an alignment gives.
TAnchors NaturalAnchors(TAlign align);

struct TRect {
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TRect&) const = default;
};

using TNotifyEvent = std::function<void(TComponent* sender)>;
