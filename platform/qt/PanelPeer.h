#pragma once
// The peer of a panel: a widget that paints the panel's fill, bevel and caption.

#include "platform/Panel.h"
#include "platform/qt/ControlPeer.h"

#include <QWidget>

class TPanelPeer : public QWidget, public TControlPeer {
    Q_OBJECT
public:
    TPanelPeer(TPanel& panel, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
