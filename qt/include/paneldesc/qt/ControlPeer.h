#pragma once
// The part that every on-screen peer shares: it follows its control through the control's change notices.

#include "paneldesc/components/Control.h"

class QWidget;

// A peer is the Qt widget of one control while the control is shown. It holds no values of its own: it reads
// them from its control whenever the control says that they changed, and goes when the control goes.
class TControlPeer : public TControlObserver {
public:
    TControlPeer(TControl& control, QWidget& widget);
    ~TControlPeer() override;
    TControlPeer(const TControlPeer&) = delete;
    TControlPeer& operator=(const TControlPeer&) = delete;

    // Null once the control is gone.
    TControl* Control() const { return FControl; }
    QWidget& Widget() const { return FWidget; }
    // The peer of a control, or null while it has none.
    static TControlPeer* Find(const TControl& control);
    static TControlPeer* OfWidget(QWidget* widget);

    void Changed(TControl& control, TChange change) override;
    // Takes every value of the control; called once the peer is complete.
    void FollowAll();

protected:
    virtual void FollowBounds();
    virtual void FollowCaption() {}
    virtual void FollowColor();
    virtual void FollowFont();
    virtual void FollowVisible();
    virtual void FollowAppearance();
    // A peer that shows others (the window) places its children's widgets in itself.
    void FollowParent();
    void FollowZOrder();

private:
    void Detach();

    TControl* FControl;
    QWidget& FWidget;
};

// Creates the peers of the control and of every control placed in it that has none yet.
void CreatePeers(TControl& control);
