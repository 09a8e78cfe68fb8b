/*
 * Describes a panel, its sub-objects and any other component as constant tables whose rows turn
 * member functions into plain functions on a void pointer. DescribePanel or DescribedObject pairs
 * a table with an object; the user of the pair picks a row and calls its Stored, Get or Set with
 * that same pointer. The Get of a sub-object row returns a further pair, which is how nested
 * properties are reached. The pointer carries no type, so the pointer put into a pair must have
 * exactly the type that the rows of its table cast back to. The rows hold no state of their own:
 * values live in the object.
 */
#include "paneldesc/streaming/PanelProperties.h"

#include "paneldesc/binary/ValueType.h"
#include "paneldesc/components/Panel.h"
#include "paneldesc/components/ReferencedComponents.h"
#include "paneldesc/core/Unicode.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

namespace {

// Accessors made from member functions, so that each row names its getter and setter once.
template <typename T> struct TSetterTraits;
// Extracts the parameter type of a setter, without const and reference, so that SetNumber can cast
// to it. Only a non-const member function with one parameter matches; another shape does not
// compile, because the general template has no definition.
template <typename C, typename R, typename A> struct TSetterTraits<R (C::*)(A)> { using Arg = std::remove_cvref_t<A>; };

// The getter is a template argument, so each use yields a separate plain function whose address
// fits in a row. O is the type behind the void pointer, not the class that declares the getter:
// GetLeft belongs to TControl, but a panel's row casts to TPanel first and lets the compiler
// convert to the base.
template <typename O, auto Getter> TPropertyValue GetNumber(void* object) {
    return static_cast<std::int64_t>((static_cast<O*>(object)->*Getter)());
}
// The value must hold a number, or std::get throws std::bad_variant_access. The cast to the
// setter's parameter type checks no range, so a position or mask outside the type has to be
// refused before this call.
template <typename O, auto Setter> void SetNumber(void* object, const TPropertyValue& value) {
    using Arg = typename TSetterTraits<decltype(Setter)>::Arg;
    (static_cast<O*>(object)->*Setter)(static_cast<Arg>(std::get<std::int64_t>(value)));
}
// Builds a string of its own, so the value does not depend on the object's text afterwards.
template <typename O, auto Getter> TPropertyValue GetString(void* object) {
    return std::u16string((static_cast<O*>(object)->*Getter)());
}
// A value that holds something other than a string makes std::get throw before the setter is
// reached.
template <typename O, auto Setter> void SetString(void* object, const TPropertyValue& value) {
    (static_cast<O*>(object)->*Setter)(std::get<std::u16string>(value));
}

using TStoredRule = bool (*)(void*);

// Used directly where a row needs a stored rule or a kind other than Integer; the kind is given by
// the caller, since the accessors are the same for integers, enumerations and sets.
template <typename O, auto Getter, auto Setter>
constexpr TPropertyRow Number(std::string_view name, TPropertyKind kind, const TPropertyType* type,
                              std::optional<std::int64_t> defaultValue, TStoredRule stored = nullptr) {
    return {name, kind, type, defaultValue, stored, &GetNumber<O, Getter>, &SetNumber<O, Setter>};
}
// Takes no stored rule. An integer row that needs one, such as Color or the font's Size, calls
// Number with the Integer kind instead.
template <typename O, auto Getter, auto Setter>
constexpr TPropertyRow Integer(std::string_view name, std::optional<std::int64_t> defaultValue,
                               const TPropertyType* type = nullptr) {
    return Number<O, Getter, Setter>(name, TPropertyKind::Integer, type, defaultValue);
}
template <typename O, auto Getter, auto Setter> constexpr TPropertyRow String(std::string_view name) {
    return {name, TPropertyKind::String, nullptr, std::nullopt, nullptr, &GetString<O, Getter>, &SetString<O, Setter>};
}

// The names of the types.
constexpr std::string_view BooleanNames[] = {FixedWordOf(TValueType::vaFalse), FixedWordOf(TValueType::vaTrue)};
// In an enumeration's list the index is the value: alNone is 0 and alClient is 5. The order must
// therefore follow the enumeration, and a new name may not be slipped in between.
constexpr std::string_view AlignNames[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
// The centre comes last, so taCenter is 2 and taRightJustify is 1; the vertical list below has the
// same pattern.
constexpr std::string_view AlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};
// A set's names stand for the bits of its mask, beginning with the lowest, so their order matters
// as much as in an enumeration.
constexpr std::string_view AnchorNames[] = {"akLeft", "akTop", "akRight", "akBottom"};
constexpr std::string_view BevelEdgeNames[] = {"beLeft", "beTop", "beRight", "beBottom"};
// Shared by BevelInner and BevelOuter, which differ only in their defaults.
constexpr std::string_view BevelCutNames[] = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
constexpr std::string_view BevelKindNames[] = {"bkNone", "bkTile", "bkSoft", "bkFlat"};
constexpr std::string_view BiDiModeNames[] = {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign",
                                              "bdRightToLeftReadingOnly"};
constexpr std::string_view BorderStyleNames[] = {"bsNone", "bsSingle"};
constexpr std::string_view HelpTypeNames[] = {"htKeyword", "htContext"};
constexpr std::string_view DragKindNames[] = {"dkDrag", "dkDock"};
constexpr std::string_view DragModeNames[] = {"dmManual", "dmAutomatic"};
constexpr std::string_view VerticalAlignmentNames[] = {"taAlignTop", "taAlignBottom", "taVerticalCenter"};
constexpr std::string_view FontPitchNames[] = {"fpDefault", "fpVariable", "fpFixed"};
constexpr std::string_view FontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr std::string_view FontQualityNames[] = {
    "fqDefault", "fqDraft", "fqProof", "fqNonAntialiased", "fqAntialiased", "fqClearType", "fqClearTypeNatural"};
constexpr std::string_view GestureNames[] = {"igZoom", "igPan", "igRotate", "igTwoFingerTap", "igPressAndTap"};
constexpr std::string_view GestureOptionNames[] = {"igoPanSingleFingerHorizontal", "igoPanSingleFingerVertical",
                                                   "igoPanInertia", "igoPanGutter", "igoParentPassthrough"};
constexpr std::string_view TabletOptionNames[] = {"toPressAndHold",   "toPenTapFeedback",  "toPenBarrelFeedback",
                                                  "toTouchUIForceOn", "toTouchUIForceOff", "toTouchSwitch",
                                                  "toFlicks",         "toSmoothScrolling", "toFlickFallbackKeys"};

// Gives Boolean properties the form of an enumeration with two positions, 0 for False and 1 for
// True.
constexpr TPropertyType Boolean{"Boolean", BooleanNames};
constexpr TPropertyType Align{"TAlign", AlignNames};
constexpr TPropertyType Alignment{"TAlignment", AlignmentNames};
constexpr TPropertyType Anchors{"TAnchors", AnchorNames};
constexpr TPropertyType BevelEdges{"TBevelEdges", BevelEdgeNames};
constexpr TPropertyType BevelCut{"TBevelCut", BevelCutNames};
constexpr TPropertyType BevelKind{"TBevelKind", BevelKindNames};
constexpr TPropertyType BiDiMode{"TBiDiMode", BiDiModeNames};
constexpr TPropertyType BorderStyle{"TBorderStyle", BorderStyleNames};
constexpr TPropertyType HelpType{"THelpType", HelpTypeNames};
constexpr TPropertyType DragKind{"TDragKind", DragKindNames};
constexpr TPropertyType DragMode{"TDragMode", DragModeNames};
constexpr TPropertyType VerticalAlignment{"TVerticalAlignment", VerticalAlignmentNames};
constexpr TPropertyType FontPitch{"TFontPitch", FontPitchNames};
constexpr TPropertyType FontStyles{"TFontStyles", FontStyleNames};
constexpr TPropertyType FontQuality{"TFontQuality", FontQualityNames};
constexpr TPropertyType Gestures{"TInteractiveGestures", GestureNames};
constexpr TPropertyType GestureOptions{"TInteractiveGestureOptions", GestureOptionNames};
constexpr TPropertyType TabletOptions{"TTabletOptions", TabletOptionNames};
// An integer type with names has an empty Names list and a function instead. The function's
// address is a constant that a constexpr object can hold, whereas calling ColorNames is not
// possible at compile time.
constexpr TPropertyType Color{"TColor", {}, &ColorNames};
constexpr TPropertyType Cursor{"TCursor", {}, &CursorNames};
constexpr TPropertyType Charset{"TFontCharset", {}, &CharsetNames};

constexpr auto Enum = TPropertyKind::Enumeration;
constexpr auto Set = TPropertyKind::Set;
// Defaults for Boolean rows, as the positions in BooleanNames.
constexpr std::int64_t False = 0, True = 1;

// Stored rules.
bool Never(void*) { return false; }
// Lets a value be written only while its flag is off. For the colour this works together with the
// default of ParentColor, False: with the flag on, ParentColor is written and Color is not; with
// it off, ParentColor is left out and Color is written if it differs from clBtnFace.
template <typename O, TParentValue Which> bool NotFollowingParent(void* object) {
    return !static_cast<O*>(object)->GetParentFlag(Which);
}
// Compares with the anchors that belong to the current alignment, so a panel whose anchors merely
// result from its Align does not write them.
bool AnchorsDifferFromAlign(void* object) {
    auto* panel = static_cast<TPanel*>(object);
    return panel->GetAnchors() != NaturalAnchors(panel->GetAlign());
}
// Works beside the row's default of True: the property is written only when this rule holds and
// the value is False.
bool ParentBackgroundWasSet(void* object) { return static_cast<TPanel*>(object)->ParentBackgroundSet(); }
// The touch manager's rows work on the control, which holds the tablet options and their flag.
bool GesturesDiffer(void* object) {
    // The row has no default, so this comparison alone decides. An empty set differs from
    // igPressAndTap and is therefore written.
    return static_cast<TControl*>(object)->Touch().GetInteractiveGestures() != SetOf(igPressAndTap);
}
// Same scheme as GesturesDiffer, with igoParentPassthrough as the value that is left out.
bool GestureOptionsDiffer(void* object) {
    return static_cast<TControl*>(object)->Touch().GetInteractiveGestureOptions() != SetOf(igoParentPassthrough);
}

// The flags of the values that follow the parent.
template <typename O, TParentValue Which> TPropertyValue GetFlag(void* object) {
    return std::int64_t(static_cast<O*>(object)->GetParentFlag(Which));
}
template <typename O, TParentValue Which> void SetFlag(void* object, const TPropertyValue& value) {
    // Any number other than 0 switches the flag on.
    static_cast<O*>(object)->SetParentFlag(Which, std::get<std::int64_t>(value) != 0);
}
template <typename O, TParentValue Which>
constexpr TPropertyRow Flag(std::string_view name, std::optional<std::int64_t> def, TStoredRule stored = nullptr) {
    // The flag is chosen by the template argument, so one pair of accessors serves all the rows of
    // this sort.
    return {name, Enum, &Boolean, def, stored, &GetFlag<O, Which>, &SetFlag<O, Which>};
}

// Sub-objects.
template <const TPropertyTable& (*Table)(), auto Part> TPropertyValue GetPart(void* object) {
    // The reference matters: a copy would leave the returned pair pointing at a local object. The
    // part still belongs to the panel, so the pair is valid only as long as the panel is. Table
    // must be the one whose rows cast to the type that Part returns.
    auto& part = (static_cast<TPanel*>(object)->*Part)();
    return TObjectRef{&Table(), &part};
}
// The cast to TControl has to come before the pointer becomes void, because the rows of the touch
// table cast it back to TControl and not to TPanel.
TPropertyValue GetTouch(void* object) {
    return TObjectRef{&TouchProperties(), static_cast<TControl*>(static_cast<TPanel*>(object))};
}
// A stored rule here covers the sub-object as a whole. Only Font uses one, so a font that follows
// the parent is left out with all its properties.
template <const TPropertyTable& (*Table)(), auto Part>
constexpr TPropertyRow SubObject(std::string_view name, TStoredRule stored = nullptr) {
    return {name, TPropertyKind::SubObject, nullptr, std::nullopt, stored, &GetPart<Table, Part>, nullptr};
}

// Component references; a component of another class than the property's leaves it empty.
template <typename Target, auto Getter, auto Setter> TPropertyValue GetReference(void* object) {
    // The pointer becomes the TComponent alternative of the value, even when it is null. This
    // conversion needs the full definition of the referenced class.
    return (static_cast<TPanel*>(object)->*Getter)();
}
// A null pointer passes through dynamic_cast as null, so clearing a reference and giving a
// component of the wrong class both reach the setter as null. The caller gets no sign of a
// mismatch.
template <typename Target, auto Getter, auto Setter> void SetReference(void* object, const TPropertyValue& value) {
    (static_cast<TPanel*>(object)->*Setter)(dynamic_cast<Target*>(std::get<TComponent*>(value)));
}
template <typename Target, auto Getter, auto Setter> constexpr TPropertyRow Reference(std::string_view name) {
    return {name,
            TPropertyKind::Reference,
            nullptr,
            std::nullopt,
            nullptr,
            &GetReference<Target, Getter, Setter>,
            &SetReference<Target, Getter, Setter>};
}

// The name, carried by the header.
TPropertyValue GetName(void* object) { return Utf8ToUtf16(static_cast<TPanel*>(object)->GetName()); }
// Names are UTF-8 in the component and UTF-16 in property values, so both accessors convert. The
// row's rule Never keeps the name out of the written properties, but it can still be found and set
// by path.
void SetName(void* object, const TPropertyValue& value) {
    static_cast<TPanel*>(object)->SetName(Utf16ToUtf8(std::get<std::u16string>(value)));
}

// The events: only an empty handler can be read or written.
constexpr std::string_view EventNames[] = {
    "OnAlignInsertBefore", "OnAlignPosition", "OnCanResize",  "OnClick",     "OnConstrainedResize", "OnContextPopup",
    "OnDockDrop",          "OnDockOver",      "OnDblClick",   "OnDragDrop",  "OnDragOver",          "OnEndDock",
    "OnEndDrag",           "OnEnter",         "OnExit",       "OnGesture",   "OnGetSiteInfo",       "OnMouseActivate",
    "OnMouseDown",         "OnMouseEnter",    "OnMouseLeave", "OnMouseMove", "OnMouseUp",           "OnResize",
    "OnStartDock",         "OnStartDrag",     "OnUnDock"};
// The index selects the name at compile time, which gives each event a function of its own without
// any captured data. The handler itself is reduced to 0 or 1.
template <std::size_t I> TPropertyValue GetEvent(void* object) {
    return std::int64_t(bool(static_cast<TPanel*>(object)->GetEvent(std::string(EventNames[I]))));
}
// Only 0 has an effect: it replaces the handler with an empty one. Any other number leaves the
// handler as it was and reports nothing.
template <std::size_t I> void SetEvent(void* object, const TPropertyValue& value) {
    if (std::get<std::int64_t>(value) == 0) static_cast<TPanel*>(object)->SetEvent(std::string(EventNames[I]), {});
}
template <std::size_t I> constexpr TPropertyRow Event() {
    return {EventNames[I], TPropertyKind::Event, nullptr, std::nullopt, nullptr, &GetEvent<I>, &SetEvent<I>};
}
// Expands to one row per index, in the order of EventNames, so a new event needs only its name in
// that list.
template <std::size_t... I> constexpr auto EventRows(std::index_sequence<I...>) {
    return std::array<TPropertyRow, sizeof...(I)>{{Event<I>()...}};
}

// Puts two arrays together at compile time; the lengths add up in the result type, so no count has
// to be kept by hand.
template <std::size_t N, std::size_t M>
constexpr auto Joined(const std::array<TPropertyRow, N>& first, const std::array<TPropertyRow, M>& second) {
    // The braces give every row an initial value, since the copies below assign to rows that must
    // already exist.
    std::array<TPropertyRow, N + M> rows{};
    std::copy(first.begin(), first.end(), rows.begin());
    std::copy(second.begin(), second.end(), rows.begin() + N);
    return rows;
}

using P = TPanel;
using C = TControl;
using W = TWinControl;

// The order of the rows is the order of writing, so moving a row changes the output. Left, Top,
// Width and Height have neither default nor rule and are written even when 0. BiDiMode, Ctl3D,
// DoubleBuffered and ShowHint have a rule but no default, so they are written exactly when their
// parent flag is off, whatever the value. Every row casts to TPanel, also where the accessor comes
// from a base class.
constexpr auto PanelOwnRows = std::to_array<TPropertyRow>({
    {"Name", TPropertyKind::String, nullptr, std::nullopt, &Never, &GetName, &SetName},
    Integer<P, &TComponent::GetTag, &TComponent::SetTag>("Tag", 0),
    Number<P, &C::GetAlignWithMargins, &C::SetAlignWithMargins>("AlignWithMargins", Enum, &Boolean, False),
    Integer<P, &C::GetLeft, &C::SetLeft>("Left", std::nullopt),
    Integer<P, &C::GetTop, &C::SetTop>("Top", std::nullopt),
    Integer<P, &C::GetWidth, &C::SetWidth>("Width", std::nullopt),
    Integer<P, &C::GetHeight, &C::SetHeight>("Height", std::nullopt),
    Integer<P, &C::GetCursor, &C::SetCursor>("Cursor", 0, &Cursor),
    String<P, &C::GetHint, &C::SetHint>("Hint"),
    Number<P, &C::GetHelpType, &C::SetHelpType>("HelpType", Enum, &HelpType, htContext),
    String<P, &C::GetHelpKeyword, &C::SetHelpKeyword>("HelpKeyword"),
    Integer<P, &C::GetHelpContext, &C::SetHelpContext>("HelpContext", 0),
    SubObject<&MarginsProperties, &C::Margins>("Margins"),
    Reference<TCustomHint, &C::GetCustomHint, &C::SetCustomHint>("CustomHint"),
    Number<P, &C::GetParentCustomHint, &C::SetParentCustomHint>("ParentCustomHint", Enum, &Boolean, True),
    Number<P, &C::GetAlign, &C::SetAlign>("Align", Enum, &Align, alNone),
    Number<P, &P::GetAlignment, &P::SetAlignment>("Alignment", Enum, &Alignment, taCenter),
    Number<P, &C::GetAnchors, &C::SetAnchors>("Anchors", Set, &Anchors, SetOf(akLeft, akTop), &AnchorsDifferFromAlign),
    Number<P, &C::GetAutoSize, &C::SetAutoSize>("AutoSize", Enum, &Boolean, False),
    Number<P, &P::GetBevelEdges, &P::SetBevelEdges>("BevelEdges", Set, &BevelEdges,
                                                    SetOf(beLeft, beTop, beRight, beBottom)),
    Number<P, &P::GetBevelInner, &P::SetBevelInner>("BevelInner", Enum, &BevelCut, bvNone),
    Number<P, &P::GetBevelKind, &P::SetBevelKind>("BevelKind", Enum, &BevelKind, bkNone),
    Number<P, &P::GetBevelOuter, &P::SetBevelOuter>("BevelOuter", Enum, &BevelCut, bvRaised),
    Integer<P, &P::GetBevelWidth, &P::SetBevelWidth>("BevelWidth", 1),
    Number<P, &C::GetBiDiMode, &C::SetBiDiMode>("BiDiMode", Enum, &BiDiMode, std::nullopt,
                                                &NotFollowingParent<P, pvBiDiMode>),
    Integer<P, &P::GetBorderWidth, &P::SetBorderWidth>("BorderWidth", 0),
    Number<P, &P::GetBorderStyle, &P::SetBorderStyle>("BorderStyle", Enum, &BorderStyle, bsNone),
    String<P, &C::GetCaption, &C::SetCaption>("Caption"),
    Number<P, &C::GetColor, &C::SetColor>("Color", TPropertyKind::Integer, &Color, clBtnFace,
                                          &NotFollowingParent<P, pvColor>),
    SubObject<&ConstraintsProperties, &C::Constraints>("Constraints"),
    Number<P, &C::GetCtl3D, &C::SetCtl3D>("Ctl3D", Enum, &Boolean, std::nullopt, &NotFollowingParent<P, pvCtl3D>),
    Number<P, &P::GetUseDockManager, &P::SetUseDockManager>("UseDockManager", Enum, &Boolean, True),
    Number<P, &P::GetDockSite, &P::SetDockSite>("DockSite", Enum, &Boolean, False),
    Number<P, &C::GetDoubleBuffered, &C::SetDoubleBuffered>("DoubleBuffered", Enum, &Boolean, std::nullopt,
                                                            &NotFollowingParent<P, pvDoubleBuffered>),
    Integer<P, &C::GetDragCursor, &C::SetDragCursor>("DragCursor", crDrag, &Cursor),
    Number<P, &C::GetDragKind, &C::SetDragKind>("DragKind", Enum, &DragKind, dkDrag),
    Number<P, &C::GetDragMode, &C::SetDragMode>("DragMode", Enum, &DragMode, dmManual),
    Number<P, &C::GetEnabled, &C::SetEnabled>("Enabled", Enum, &Boolean, True),
    Number<P, &P::GetFullRepaint, &P::SetFullRepaint>("FullRepaint", Enum, &Boolean, True),
    SubObject<&FontProperties, static_cast<TFont& (C::*)()>(&C::Font)>("Font", &NotFollowingParent<P, pvFont>),
    Number<P, &P::GetLocked, &P::SetLocked>("Locked", Enum, &Boolean, False),
    SubObject<&PaddingProperties, &W::Padding>("Padding"),
    Flag<P, pvBiDiMode>("ParentBiDiMode", True),
    Number<P, &P::GetParentBackground, &P::SetParentBackground>("ParentBackground", Enum, &Boolean, True,
                                                                &ParentBackgroundWasSet),
    Flag<P, pvColor>("ParentColor", False),
    Flag<P, pvCtl3D>("ParentCtl3D", True),
    Flag<P, pvDoubleBuffered>("ParentDoubleBuffered", True),
    Flag<P, pvFont>("ParentFont", True),
    Flag<P, pvShowHint>("ParentShowHint", True),
    Reference<TPopupMenu, &C::GetPopupMenu, &C::SetPopupMenu>("PopupMenu"),
    Number<P, &P::GetShowCaption, &P::SetShowCaption>("ShowCaption", Enum, &Boolean, True),
    Number<P, &C::GetShowHint, &C::SetShowHint>("ShowHint", Enum, &Boolean, std::nullopt,
                                                &NotFollowingParent<P, pvShowHint>),
    Integer<P, &W::GetTabOrder, &W::SetTabOrder>("TabOrder", -1),
    Number<P, &W::GetTabStop, &W::SetTabStop>("TabStop", Enum, &Boolean, False),
    {"Touch", TPropertyKind::SubObject, nullptr, std::nullopt, nullptr, &GetTouch, nullptr},
    Number<P, &P::GetVerticalAlignment, &P::SetVerticalAlignment>("VerticalAlignment", Enum, &VerticalAlignment,
                                                                  taVerticalCenter),
    Number<P, &C::GetVisible, &C::SetVisible>("Visible", Enum, &Boolean, True),
});

// The events follow all the panel's own properties. The joined array must stay at namespace scope,
// because PanelTable keeps only a span over it.
constexpr auto PanelRows = Joined(PanelOwnRows, EventRows(std::make_index_sequence<std::size(EventNames)>()));

// Uses the same TSpacing accessors as the padding, but casts to TMargins and has 3 as default:
// margins of 3, 3, 3 and 8 write only Bottom.
const TPropertyRow MarginsRows[] = {
    Integer<TMargins, &TSpacing::GetLeft, &TSpacing::SetLeft>("Left", 3),
    Integer<TMargins, &TSpacing::GetTop, &TSpacing::SetTop>("Top", 3),
    Integer<TMargins, &TSpacing::GetRight, &TSpacing::SetRight>("Right", 3),
    Integer<TMargins, &TSpacing::GetBottom, &TSpacing::SetBottom>("Bottom", 3),
};

// Here 0 is the default, so a padding of 3 is written although a margin of 3 is not.
const TPropertyRow PaddingRows[] = {
    Integer<TPadding, &TSpacing::GetLeft, &TSpacing::SetLeft>("Left", 0),
    Integer<TPadding, &TSpacing::GetTop, &TSpacing::SetTop>("Top", 0),
    Integer<TPadding, &TSpacing::GetRight, &TSpacing::SetRight>("Right", 0),
    Integer<TPadding, &TSpacing::GetBottom, &TSpacing::SetBottom>("Bottom", 0),
};

using S = TSizeConstraints;
// Each limit is written only when it is not 0; the order is height before width, and the maximum
// pair before the minimum pair.
const TPropertyRow ConstraintsRows[] = {
    Integer<S, &S::GetMaxHeight, &S::SetMaxHeight>("MaxHeight", 0),
    Integer<S, &S::GetMaxWidth, &S::SetMaxWidth>("MaxWidth", 0),
    Integer<S, &S::GetMinHeight, &S::SetMinHeight>("MinHeight", 0),
    Integer<S, &S::GetMinWidth, &S::SetMinWidth>("MinWidth", 0),
};

using F = TFont;
// Charset, Color, Height and Style have no default, so they are written whenever the font is, even
// for a style without any bits. Size has the rule Never: it can be read and set through its row,
// but the description carries Height.
const TPropertyRow FontRows[] = {
    Integer<F, &F::GetCharset, &F::SetCharset>("Charset", std::nullopt, &Charset),
    Integer<F, &F::GetColor, &F::SetColor>("Color", std::nullopt, &Color),
    Integer<F, &F::GetHeight, &F::SetHeight>("Height", std::nullopt),
    String<F, &F::GetName, &F::SetName>("Name"),
    Integer<F, &F::GetOrientation, &F::SetOrientation>("Orientation", 0),
    Number<F, &F::GetPitch, &F::SetPitch>("Pitch", Enum, &FontPitch, fpDefault),
    Number<F, &F::GetSize, &F::SetSize>("Size", TPropertyKind::Integer, nullptr, std::nullopt, &Never),
    Number<F, &F::GetStyle, &F::SetStyle>("Style", Set, &FontStyles, std::nullopt),
    Number<F, &F::GetQuality, &F::SetQuality>("Quality", Enum, &FontQuality, fqDefault),
};

TPropertyValue GetGestureManager(void* object) { return static_cast<TControl*>(object)->Touch().GetGestureManager(); }
// The manager is read through Touch() but set through the control, unlike the two gesture sets
// below. A null or a component of another class arrives as null.
void SetGestureManager(void* object, const TPropertyValue& value) {
    static_cast<TControl*>(object)->SetGestureManager(
        dynamic_cast<TCustomGestureManager*>(std::get<TComponent*>(value)));
}
TPropertyValue GetGestures(void* object) {
    return std::int64_t(static_cast<TControl*>(object)->Touch().GetInteractiveGestures());
}
// The mask is cast as it stands, so bits without a name in GestureNames would be passed on too.
void SetGestures(void* object, const TPropertyValue& value) {
    static_cast<TControl*>(object)->Touch().SetInteractiveGestures(
        static_cast<TInteractiveGestures>(std::get<std::int64_t>(value)));
}
// The explicit conversion picks the number alternative of the value for a mask type.
TPropertyValue GetGestureOptions(void* object) {
    return std::int64_t(static_cast<TControl*>(object)->Touch().GetInteractiveGestureOptions());
}
void SetGestureOptions(void* object, const TPropertyValue& value) {
    static_cast<TControl*>(object)->Touch().SetInteractiveGestureOptions(
        static_cast<TInteractiveGestureOptions>(std::get<std::int64_t>(value)));
}

// These rows receive a TControl pointer from GetTouch, not a touch manager. ParentTabletOptions
// and TabletOptions share one rule, so they are written together or not at all; when they are, the
// flag is off, and the first is therefore False.
const TPropertyRow TouchRows[] = {
    {"GestureManager", TPropertyKind::Reference, nullptr, std::nullopt, nullptr, &GetGestureManager,
     &SetGestureManager},
    {"InteractiveGestures", Set, &Gestures, std::nullopt, &GesturesDiffer, &GetGestures, &SetGestures},
    {"InteractiveGestureOptions", Set, &GestureOptions, std::nullopt, &GestureOptionsDiffer, &GetGestureOptions,
     &SetGestureOptions},
    Flag<C, pvTabletOptions>("ParentTabletOptions", std::nullopt, &NotFollowingParent<C, pvTabletOptions>),
    Number<C, &C::GetTabletOptions, &C::SetTabletOptions>("TabletOptions", Set, &TabletOptions, std::nullopt,
                                                          &NotFollowingParent<C, pvTabletOptions>),
};

// The extra entries of a panel.
// An explicit place is written when the panel is not anchored to that side, an explicit size when it is
// anchored to both sides; any alignment writes both.
template <TAnchorKind Side> bool ExplicitPlaceWanted(TPanel& panel, std::int32_t explicitValue, std::int32_t value) {
    // An explicit value equal to the current one adds nothing and is left out, whatever the
    // alignment.
    if (explicitValue == value) return false;
    // Example: an unaligned panel with explicit left 10 and current left 40 writes ExplicitLeft if
    // it is anchored to the right only, but not if akLeft is among its anchors.
    return panel.GetAlign() != alNone || !InSet(panel.GetAnchors(), Side);
}
template <TAnchors Sides> bool ExplicitSizeWanted(TPanel& panel, std::int32_t explicitValue, std::int32_t value) {
    if (explicitValue == value) return false;
    // Both sides must be present, so the masked anchors are compared with the whole of Sides. An
    // unaligned panel with explicit width 200 and current width 300 writes it when anchored left
    // and right, but not when anchored left alone.
    return panel.GetAlign() != alNone || (panel.GetAnchors() & Sides) == Sides;
}
// Unchecked cast: it holds only for the pointer that DescribePanel stores.
TPanel& AsPanel(void* object) { return *static_cast<TPanel*>(object); }

// One bound of the explicit bounds, beside the control's current value of it.
template <std::int32_t TRect::*Bound, std::int32_t (TControl::*Current)() const, auto Wanted>
constexpr TExtraEntry ExplicitBound(std::string_view name) {
    // The lambdas capture nothing, since bound, getter and rule are template arguments; this is
    // what lets them convert to the plain function pointers of TExtraEntry.
    return {name, TExtraKind::Integer,
            [](void* o) {
                TPanel& p = AsPanel(o);
                return Wanted(p, p.ExplicitBounds().*Bound, (p.*Current)());
            },
            [](void* o) {
                // The entry is a single integer, so the second element is only a filler.
                return std::array<std::int32_t, 2>{AsPanel(o).ExplicitBounds().*Bound, 0};
            },
            [](void* o, std::array<std::int32_t, 2> v) {
                // Takes all four bounds, changes one and stores them again, so entries read one
                // after another do not overwrite each other's values.
                TRect r = AsPanel(o).ExplicitBounds();
                r.*Bound = v[0];
                AsPanel(o).SetExplicitBounds(r);
            }};
}

// These entries come from their own list and not from the property rows, so they are found through
// FindExtra. IsControl uses its value as its own condition and is thus written only when True.
const TExtraEntry PanelExtras[] = {
    {"IsControl", TExtraKind::Boolean, [](void* o) { return AsPanel(o).GetIsControl(); },
     [](void* o) {
         return std::array<std::int32_t, 2>{AsPanel(o).GetIsControl(), 0};
     },
     [](void* o, std::array<std::int32_t, 2> v) { AsPanel(o).SetIsControl(v[0] != 0); }},
    ExplicitBound<&TRect::Left, &C::GetLeft, &ExplicitPlaceWanted<akLeft>>("ExplicitLeft"),
    ExplicitBound<&TRect::Top, &C::GetTop, &ExplicitPlaceWanted<akTop>>("ExplicitTop"),
    ExplicitBound<&TRect::Width, &C::GetWidth, &ExplicitSizeWanted<SetOf(akLeft, akRight)>>("ExplicitWidth"),
    ExplicitBound<&TRect::Height, &C::GetHeight, &ExplicitSizeWanted<SetOf(akTop, akBottom)>>("ExplicitHeight"),
    {"DesignSize", TExtraKind::IntegerPair,
     [](void* o) {
         // One direct child is enough, if it is unaligned and has anchors other than left and top.
         // Aligned children do not count.
         for (TControl* child : AsPanel(o).ChildControls())
             if (child->GetAlign() == alNone && child->GetAnchors() != SetOf(akLeft, akTop)) return true;
         // Also the result for a panel without children.
         return false;
     },
     // Writing it takes the current client size as the design size first.
     [](void* o) {
         // This getter changes the panel: a design size set earlier is replaced. It should be
         // called only when the entry is really being written, after ShouldWrite has agreed.
         TPanel& p = AsPanel(o);
         p.SetDesignSize(p.ClientWidth(), p.ClientHeight());
         return std::array<std::int32_t, 2>{p.DesignWidth(), p.DesignHeight()};
     },
     [](void* o, std::array<std::int32_t, 2> v) { AsPanel(o).SetDesignSize(v[0], v[1]); }},
};

// A component of another class, reached through a reference, shows the properties of every component.
TPropertyValue GetComponentName(void* object) { return Utf8ToUtf16(static_cast<TComponent*>(object)->GetName()); }
// Casts to TComponent and not to TPanel as SetName does, because the pair made for other
// components holds a TComponent pointer.
void SetComponentName(void* object, const TPropertyValue& value) {
    static_cast<TComponent*>(object)->SetName(Utf16ToUtf8(std::get<std::u16string>(value)));
}
// Name is reachable by path but not written, as in the panel's own rows.
const TPropertyRow ComponentRows[] = {
    {"Name", TPropertyKind::String, nullptr, std::nullopt, &Never, &GetComponentName, &SetComponentName},
    Integer<TComponent, &TComponent::GetTag, &TComponent::SetTag>("Tag", 0),
};

// The only table with extra entries. The spans refer to the arrays above, which must therefore
// keep static storage.
const TPropertyTable PanelTable{"TPanel", PanelRows, PanelExtras};
// The empty braces mean no extra entries, so FindExtra has nothing to find in this table or in
// those of the sub-objects.
const TPropertyTable ComponentTable{"TComponent", ComponentRows, {}};
const TPropertyTable MarginsTable{"TMargins", MarginsRows, {}};
const TPropertyTable ConstraintsTable{"TSizeConstraints", ConstraintsRows, {}};
const TPropertyTable FontTable{"TFont", FontRows, {}};
const TPropertyTable PaddingTable{"TPadding", PaddingRows, {}};
const TPropertyTable TouchTable{"TTouchManager", TouchRows, {}};

} // namespace

const TPropertyTable& PanelProperties() { return PanelTable; }
const TPropertyTable& MarginsProperties() { return MarginsTable; }
const TPropertyTable& ConstraintsProperties() { return ConstraintsTable; }
const TPropertyTable& FontProperties() { return FontTable; }
const TPropertyTable& PaddingProperties() { return PaddingTable; }
const TPropertyTable& TouchProperties() { return TouchTable; }
// Returns the very object that the Boolean rows point to, so a row's type can be recognised by
// comparing addresses.
const TPropertyType& BooleanType() { return Boolean; }

// The pointer is stored as a TPanel pointer, which is the type that the rows and extra entries of
// this table cast back to.
TObjectRef DescribePanel(TPanel& panel) { return {&PanelTable, &panel}; }

TObjectRef DescribedObject(TComponent& component) {
    // Matches classes derived from TPanel too. The pointer that goes into the pair is the result
    // of the cast, not the address of the component, so that it has the type the panel's table
    // expects.
    if (auto* panel = dynamic_cast<TPanel*>(&component)) return DescribePanel(*panel);
    // Here the TComponent pointer itself is stored, to match the casts in ComponentRows; of such a
    // component only Name and Tag can be reached.
    return TObjectRef{&ComponentTable, &component};
}
