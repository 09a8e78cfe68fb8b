#pragma once
// The peer of a push button.

#include "paneldesc/components/Button.h"
#include "paneldesc/qt/ControlPeer.h"

#include <QPushButton>

class TButtonPeer : public QPushButton, public TControlPeer {
    Q_OBJECT
public:
    TButtonPeer(TButton& button, QWidget* parent);
    // Raises the button's OnClick inside the error trap, as a click, Space or Enter does.
    void Press();

protected:
    void FollowCaption() override;
};
