#include "paneldesc/qt/PanelPeer.h"

#include "paneldesc/qt/Conversions.h"
#include "paneldesc/qt/PanelPainting.h"

#include <QApplication>
#include <QPainter>

TPanelPeer::TPanelPeer(TPanel& panel, QWidget* parent) : QWidget(parent), TControlPeer(panel, *this) {
    // No tab stop and no focus by the mouse; the arrow keys give it the focus, which it does not mark.
    setFocusPolicy(Qt::NoFocus);
}

void TPanelPeer::paintEvent(QPaintEvent*) {
    const auto* panel = static_cast<const TPanel*>(Control());
    if (panel == nullptr) return;
    const QPalette& desktop = QApplication::palette();
    TPanelLook look;
    // A panel that shows its parent's background paints that background, so that the controls stacked below
    // it stay hidden, as they are to the mouse.
    const QWidget* parent = parentWidget();
    look.Fill = !panel->GetParentBackground() ? ToQColor(panel->GetColor(), desktop)
                : parent != nullptr           ? parent->palette().color(parent->backgroundRole())
                                              : desktop.color(QPalette::Window);
    const bool raised = panel->GetBevelOuter() == bvRaised;
    const bool lowered = panel->GetBevelOuter() == bvLowered;
    look.Light = desktop.color(QPalette::Light);
    look.Dark = desktop.color(QPalette::Dark);
    if (lowered) std::swap(look.Light, look.Dark);
    if (!raised && !lowered) look.Light = look.Dark = look.Fill;
    if (panel->GetShowCaption()) look.Caption = ToQString(panel->GetCaption());
    look.Font = font();
    look.TextColor = ToQColor(panel->Font().GetColor(), desktop);
    QPainter painter(this);
    PaintPanel(painter, rect(), look);
}
