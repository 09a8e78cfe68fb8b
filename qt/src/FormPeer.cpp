#include "paneldesc/qt/FormPeer.h"

#include "paneldesc/components/Application.h"
#include "paneldesc/components/Button.h"
#include "paneldesc/components/Memo.h"
#include "paneldesc/components/Placement.h"
#include "paneldesc/components/WinControl.h"
#include "paneldesc/qt/ButtonPeer.h"
#include "paneldesc/qt/Conversions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace {

constexpr int FrameWaitMs = 2000;

constexpr Qt::WindowFlags TitleBarWithCloseOnly =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The windowed controls in tab order, the controls inside each following it.
void CollectTabOrder(const TWinControl& container, std::vector<TWinControl*>& order) {
    for (TWinControl* child : container.TabList()) {
        order.push_back(child);
        CollectTabOrder(*child, order);
    }
}

bool CanTakeFocus(TWinControl& control, bool tabStopsOnly) {
    if (tabStopsOnly && !control.GetTabStop()) return false;
    TControlPeer* peer = TControlPeer::Find(control);
    return peer != nullptr && peer->Widget().isVisible() && peer->Widget().isEnabled();
}

} // namespace

TFormPeer::TFormPeer(TForm& form) : QWidget(nullptr, TitleBarWithCloseOnly), TControlPeer(form, *this) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

TFormPeer::~TFormPeer() { qApp->removeEventFilter(this); }

void TFormPeer::ShowFirstTime() {
    FollowAll();
    PlaceByRule();
    show();
    TakeFrame();
    // Without a window manager no frame ever comes; the rule then ends with the place it gave.
    QTimer::singleShot(FrameWaitMs, this, [this] {
        if (Control() != nullptr) Form().SetPosition(poDesigned);
    });
}

void TFormPeer::ShowMaximizedWithoutButton() {
    // A window manager refuses to maximize a window that offers no maximize button; the flags are changed on
    // the native window, since changing them on the widget would create it anew.
    if (windowHandle() == nullptr) create();
    windowHandle()->setFlags(windowHandle()->flags() | Qt::WindowMaximizeButtonHint);
    showMaximized();
    windowHandle()->setFlags(windowHandle()->flags() & ~Qt::WindowMaximizeButtonHint);
}

void TFormPeer::FollowBounds() {
    const TForm& form = Form();
    const QRect frame = frameGeometry();
    if (frame.topLeft() != QPoint(form.GetLeft(), form.GetTop())) move(form.GetLeft(), form.GetTop());
    if (size() != QSize(form.ClientWidth(), form.ClientHeight())) resize(form.ClientWidth(), form.ClientHeight());
}

void TFormPeer::FollowCaption() { setWindowTitle(ToQString(Form().GetCaption())); }

void TFormPeer::FollowColor() {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(Form().GetColor(), QApplication::palette()));
    setPalette(colours);
}

void TFormPeer::FollowVisible() {
    // The first show is the application's; after it the window follows its control.
    if (testAttribute(Qt::WA_WState_ExplicitShowHide)) setVisible(Form().GetVisible());
}

void TFormPeer::PlaceByRule() {
    TForm& form = Form();
    const TPosition rule = form.GetPosition();
    if (rule != poMainFormCenter && rule != poScreenCenter && rule != poDesktopCenter) return;
    TApplication* application = Application();
    auto* mainForm = application != nullptr ? dynamic_cast<TForm*>(application->MainForm()) : nullptr;
    if (rule == poMainFormCenter && mainForm != nullptr && mainForm != &form) {
        form.SetBounds(mainForm->GetLeft() + (mainForm->GetWidth() - form.GetWidth()) / 2,
                       mainForm->GetTop() + (mainForm->GetHeight() - form.GetHeight()) / 2, form.GetWidth(),
                       form.GetHeight());
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const QPoint corner = screen->virtualGeometry().topLeft();
    const TScreenPoint place =
        CentredOnScreen(area.width(), area.height(), form.GetWidth(), form.GetHeight(), corner.x(), corner.y());
    form.SetBounds(place.X, place.Y, form.GetWidth(), form.GetHeight());
}

void TFormPeer::TakeFrame() {
    if (!isVisible()) return;
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const int frameWidth = frame.width() - client.width();
    const int frameHeight = frame.height() - client.height();
    TForm& form = Form();
    if (frameWidth == form.GetWidth() - form.ClientWidth() && frameHeight == form.GetHeight() - form.ClientHeight())
        return;
    form.SetFrameSize(frameWidth, frameHeight);
    // The rule waits for the outer size; once it is known the window is placed for good.
    PlaceByRule();
    if (frameWidth > 0 || frameHeight > 0) form.SetPosition(poDesigned);
}

void TFormPeer::ReportBounds() {
    if (!isVisible() || Control() == nullptr) return;
    const QRect frame = frameGeometry();
    TForm& form = Form();
    const int frameWidth = form.GetWidth() - form.ClientWidth();
    const int frameHeight = form.GetHeight() - form.ClientHeight();
    form.SetBounds(frame.x(), frame.y(), width() + frameWidth, height() + frameHeight);
}

bool TFormPeer::event(QEvent* event) {
    // A deferred delete frees this peer inside the call.
    if (event->type() == QEvent::DeferredDelete) return QWidget::event(event);
    const bool handled = QWidget::event(event);
    if (Control() == nullptr) return handled;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::Expose:
    case QEvent::UpdateRequest: TakeFrame(); break;
    default: break;
    }
    if (event->type() == QEvent::WindowActivate && QApplication::focusWidget() == nullptr) RestoreFocus();
    return handled;
}

void TFormPeer::RestoreFocus() {
    // The window is activated before Qt gives the focus back to the control that had it, as after a message box:
    // that control keeps it; only a window that never had a focused control starts at its first tab stop.
    QWidget* last = focusWidget();
    if (last != nullptr && last != this && last->isVisible() && last->isEnabled() && OfWidget(last) != nullptr) {
        last->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    SelectNext(true, true);
}

void TFormPeer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (Control() != nullptr && event->spontaneous()) ReportBounds();
}

void TFormPeer::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (Control() != nullptr && event->spontaneous() && Form().GetPosition() == poDesigned) ReportBounds();
}

void TFormPeer::closeEvent(QCloseEvent* event) {
    // Granted at once, with no question; closing the main window ends the application.
    event->accept();
    if (TApplication* application = Application(); application != nullptr && application->MainForm() == Control())
        QCoreApplication::quit();
}

void TFormPeer::SelectNext(bool forward, bool tabStopsOnly) {
    std::vector<TWinControl*> order;
    CollectTabOrder(Form(), order);
    if (order.empty()) return;
    TControlPeer* focusedPeer = OfWidget(QApplication::focusWidget());
    TControl* focused =
        focusedPeer != nullptr && focusedPeer->Control() != Control() ? focusedPeer->Control() : nullptr;
    const auto count = static_cast<int>(order.size());
    int start = forward ? -1 : count;
    for (int i = 0; i < count; ++i)
        if (order[static_cast<std::size_t>(i)] == focused) start = i;
    for (int step = 1; step <= count; ++step) {
        const int index = ((start + (forward ? step : -step)) % count + count) % count;
        TWinControl* candidate = order[static_cast<std::size_t>(index)];
        if (CanTakeFocus(*candidate, tabStopsOnly)) {
            TControlPeer::Find(*candidate)->Widget().setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool TFormPeer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || Control() == nullptr) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this || widget != QApplication::focusWidget()) return false;
    return HandleKey(widget, static_cast<const QKeyEvent&>(*event));
}

bool TFormPeer::HandleKey(QWidget* focused, const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    TControlPeer* peer = OfWidget(focused);
    TControl* control = peer != nullptr ? peer->Control() : nullptr;
    const bool onMemo = dynamic_cast<TMemo*>(control) != nullptr;
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Ctrl or Alt with Tab moves nothing, also not inside the memo's text.
        if ((modifiers & (Qt::ControlModifier | Qt::AltModifier)) == 0)
            SelectNext(key.key() == Qt::Key_Tab && (modifiers & Qt::ShiftModifier) == 0, true);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up:
        // The memo uses the arrows for its caret.
        if (onMemo || control == nullptr || (modifiers & Qt::AltModifier) != 0) return false;
        SelectNext(key.key() == Qt::Key_Right || key.key() == Qt::Key_Down, false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = dynamic_cast<TButtonPeer*>(peer)) {
            if (modifiers == Qt::NoModifier) button->Press();
            return true;
        }
        return false;
    default: return false;
    }
}

void TFormPeer::FocusChanged(QWidget* now) {
    if (now == nullptr || now->window() != this || Control() == nullptr) return;
    // The focused button is drawn as the default one; with the focus elsewhere no button is.
    std::vector<TWinControl*> order;
    CollectTabOrder(Form(), order);
    for (TWinControl* control : order)
        if (auto* button = dynamic_cast<TButtonPeer*>(Find(*control))) button->setDefault(button == now);
}
