#pragma once
// The peer of a memo: a plain-text editor in the memo's own font, with its scroll bars and wrapping.

#include "paneldesc/components/Memo.h"
#include "paneldesc/qt/ControlPeer.h"

#include <QPlainTextEdit>

#include <cstdint>

class TMemoPeer : public QPlainTextEdit, public TControlPeer {
    Q_OBJECT
public:
    TMemoPeer(TMemo& memo, QWidget* parent);

protected:
    void FollowCaption() override;
    void FollowColor() override;
    void FollowAppearance() override;

private:
    // The user's typing goes to the memo's lines.
    void TextEdited();

    bool FFollowing = false;
    // The revision of the memo's lines that the editor shows; none at first.
    std::uint64_t FShownRevision = ~std::uint64_t{0};
};
