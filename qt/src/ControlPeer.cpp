/*
 * Ties each control to the widget that shows it. CreatePeers walks a control tree from the top,
 * makes the missing peers, parents before children, and brings each new one up to date with
 * FollowAll. From then on the peer observes its control, and Changed turns a notice into the
 * Follow call that carries that one property to the widget. A registry from control to peer,
 * filled by the constructor and cleared by the destructor or Detach, is what Find and the tree
 * walks rely on.
 */
#include "paneldesc/qt/ControlPeer.h"

#include "paneldesc/components/Button.h"
#include "paneldesc/components/Form.h"
#include "paneldesc/components/Memo.h"
#include "paneldesc/components/Panel.h"
#include "paneldesc/components/WinControl.h"
#include "paneldesc/qt/ButtonPeer.h"
#include "paneldesc/qt/Conversions.h"
#include "paneldesc/qt/FormPeer.h"
#include "paneldesc/qt/MemoPeer.h"
#include "paneldesc/qt/PanelPeer.h"

#include <QApplication>
#include <QWidget>

#include <unordered_map>

namespace {

// Built at its first use. The entries are plain pointers that own nothing, so a peer has to take
// its entry out before it goes.
std::unordered_map<const TControl*, TControlPeer*>& Registry() {
    static std::unordered_map<const TControl*, TControlPeer*> registry;
    return registry;
}

// Gives null when the parent has no peer yet or the control is of none of the four classes. A form
// is tested first because it alone needs no parent; the other widgets are owned by the parent's
// widget.
TControlPeer* NewPeer(TControl& control) {
    if (auto* form = dynamic_cast<TForm*>(&control)) return new TFormPeer(*form);
    QWidget* parent = nullptr;
    if (TWinControl* parentControl = control.GetParent())
        if (TControlPeer* parentPeer = TControlPeer::Find(*parentControl)) parent = &parentPeer->Widget();
    if (parent == nullptr) return nullptr;
    if (auto* button = dynamic_cast<TButton*>(&control)) return new TButtonPeer(*button, parent);
    if (auto* panel = dynamic_cast<TPanel*>(&control)) return new TPanelPeer(*panel, parent);
    if (auto* memo = dynamic_cast<TMemo*>(&control)) return new TMemoPeer(*memo, parent);
    return nullptr;
}

} // namespace

// No Follow method is called here: the derived peer is not complete yet, so its overrides would
// not be reached. CreatePeers calls FollowAll after the construction instead.
TControlPeer::TControlPeer(TControl& control, QWidget& widget) : FControl(&control), FWidget(widget) {
    Registry()[&control] = this;
    control.AddObserver(*this);
}

TControlPeer::~TControlPeer() {
    // After Detach there is nothing left to undo, and the control may already be gone.
    if (FControl == nullptr) return;
    FControl->RemoveObserver(*this);
    Registry().erase(FControl);
}

TControlPeer* TControlPeer::Find(const TControl& control) {
    auto found = Registry().find(&control);
    return found == Registry().end() ? nullptr : found->second;
}

// A cast across to the peer's other base class; null for a null widget and for a widget that is no
// peer.
TControlPeer* TControlPeer::OfWidget(QWidget* widget) { return dynamic_cast<TControlPeer*>(widget); }

void TControlPeer::Changed(TControl& control, TChange change) {
    // After Detach FControl is null and matches no control, so late notices end here.
    if (&control != FControl) return;
    switch (change) {
    case TChange::Bounds: FollowBounds(); break;
    case TChange::Caption: FollowCaption(); break;
    case TChange::Color: FollowColor(); break;
    case TChange::Font: FollowFont(); break;
    case TChange::Visible: FollowVisible(); break;
    case TChange::Parent: FollowParent(); break;
    case TChange::ZOrder: FollowZOrder(); break;
    case TChange::Appearance: FollowAppearance(); break;
    case TChange::Repaint: FWidget.repaint(); break;
    // This control already has its peer, so the call passes on to the children and makes peers
    // only for those without one.
    case TChange::ChildAdded: CreatePeers(*FControl); break;
    case TChange::Destroying: Detach(); break;
    }
}

// Visibility comes last, so that the widget first appears with its font, text and place already
// set.
void TControlPeer::FollowAll() {
    FollowFont();
    FollowColor();
    FollowCaption();
    FollowAppearance();
    FollowBounds();
    FollowVisible();
}

void TControlPeer::FollowBounds() {
    const TRect& bounds = FControl->BoundsRect();
    FWidget.setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

// The base only asks for a repaint; a peer that keeps its colour in a palette overrides this.
void TControlPeer::FollowColor() { FWidget.update(); }

void TControlPeer::FollowFont() {
    FWidget.setFont(ToQFont(FControl->Font()));
    QPalette palette = FWidget.palette();
    // System colours are looked up in the application's palette, not in the widget's own, whose
    // text colours are replaced just below.
    const QColor text = ToQColor(FControl->Font().GetColor(), QApplication::palette());
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    FWidget.setPalette(palette);
}

void TControlPeer::FollowVisible() { FWidget.setVisible(FControl->GetVisible()); }

void TControlPeer::FollowAppearance() {
    FWidget.setEnabled(FControl->GetEnabled());
    FWidget.update();
}

void TControlPeer::FollowParent() {
    TWinControl* parent = FControl->GetParent();
    TControlPeer* parentPeer = parent != nullptr ? Find(*parent) : nullptr;
    if (parentPeer == nullptr) {
        // Out of a shown parent the control is not shown, so its widget goes.
        Detach();
        return;
    }
    // Qt hides a widget when its parent changes, so FollowAll has to show it again as well as
    // place it.
    FWidget.setParent(&parentPeer->Widget());
    FollowAll();
}

void TControlPeer::FollowZOrder() {
    TWinControl* parent = FControl->GetParent();
    if (parent == nullptr) return;
    // Raising the siblings one after the other leaves the last in the list on top: A, B, C ends
    // with C above B above A.
    for (TControl* sibling : parent->ChildControls())
        if (TControlPeer* peer = Find(*sibling)) peer->Widget().raise();
}

void TControlPeer::Detach() {
    if (FControl == nullptr) return;
    FControl->RemoveObserver(*this);
    Registry().erase(FControl);
    // Cleared only after the two calls above, which still need it. The destructor, run later by
    // the deferred delete, then finds null and does nothing more.
    FControl = nullptr;
    FWidget.hide();
    // The widget may be in the middle of handling an event of its own, such as the click that freed it.
    FWidget.deleteLater();
}

void CreatePeers(TControl& control) {
    TControlPeer* peer = TControlPeer::Find(control);
    if (peer == nullptr) {
        peer = NewPeer(control);
        // A control that gets no peer ends the walk here, so the controls inside it get none
        // either.
        if (peer == nullptr) return;
        peer->FollowAll();
    }
    if (auto* container = dynamic_cast<TWinControl*>(&control))
        for (TControl* child : container->ChildControls()) CreatePeers(*child);
}
