#pragma once
// The peer of a panel: a widget that paints the panel's fill, bevel and caption.

#include "paneldesc/components/Panel.h"
#include "paneldesc/qt/ControlPeer.h"

#include <QWidget>

class TPanelPeer : public QWidget, public TControlPeer {
    Q_OBJECT
public:
    TPanelPeer(TPanel& panel, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
