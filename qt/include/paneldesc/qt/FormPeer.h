#pragma once
// The peer of a window: a top-level widget with a title bar that carries the close button only.

#include "paneldesc/components/Form.h"
#include "paneldesc/qt/ControlPeer.h"

#include <QWidget>

class TFormPeer : public QWidget, public TControlPeer {
    Q_OBJECT
public:
    explicit TFormPeer(TForm& form);
    ~TFormPeer() override;

    TForm& Form() const { return static_cast<TForm&>(*Control()); }
    // The first show: placed by the window's placement rule, then shown in its normal state.
    void ShowFirstTime();
    // Shows the window maximized although it carries no maximize button.
    void ShowMaximizedWithoutButton();
    // Moves the focus to the next control (or the previous one) in tab order, wrapping around; with
    // tabStopsOnly the controls that are no tab stops are skipped.
    void SelectNext(bool forward, bool tabStopsOnly);

protected:
    void FollowBounds() override;
    void FollowCaption() override;
    void FollowColor() override;
    void FollowVisible() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool HandleKey(QWidget* focused, const QKeyEvent& key);
    void FocusChanged(QWidget* now);
    // Gives the focus back to the control that had it last, or else to the first tab stop.
    void RestoreFocus();
    // Reports the frame that the desktop drew once it is known, and places the window again by its rule.
    void TakeFrame();
    void PlaceByRule();
    void ReportBounds();
};
