#pragma once
// The peer of a memo: the memo's editor on its lines, in the memo's own font, with its scroll bars and wrapping.

#include "paneldesc/components/Memo.h"
#include "paneldesc/qt/ControlPeer.h"
#include "paneldesc/qt/MemoEditor.h"

class TMemoPeer : public TMemoEditor, public TControlPeer {
    Q_OBJECT
public:
    TMemoPeer(TMemo& memo, QWidget* parent);

protected:
    void FollowCaption() override;
    void FollowColor() override;
    void FollowAppearance() override;
};
