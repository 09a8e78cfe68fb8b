#include "paneldesc/qt/ButtonPeer.h"

#include "paneldesc/qt/Conversions.h"
#include "paneldesc/qt/TrappingApplication.h"

TButtonPeer::TButtonPeer(TButton& button, QWidget* parent) : QPushButton(parent), TControlPeer(button, *this) {
    // Enter is the window's to handle: it presses the focused button only without Shift, Ctrl or Alt.
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { Press(); });
}

void TButtonPeer::Press() {
    TControl* control = Control();
    if (control == nullptr) return;
    auto* application = qobject_cast<TTrappingApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        control->Click();
        return;
    }
    application->RunTrapped(this, [control] { control->Click(); });
}

void TButtonPeer::FollowCaption() { setText(ToQString(Control()->GetCaption())); }
