#include "paneldesc/qt/MemoPeer.h"

#include "paneldesc/qt/Conversions.h"

#include <QApplication>

// The editor works on the memo's own lines: what is typed goes into them, and a change of them from the program
// is shown by the editor as soon as the memo tells of it.
TMemoPeer::TMemoPeer(TMemo& memo, QWidget* parent) : TMemoEditor(memo.Lines(), parent), TControlPeer(memo, *this) {}

void TMemoPeer::FollowCaption() { LinesChanged(); }

void TMemoPeer::FollowColor() {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ToQColor(Control()->GetColor(), QApplication::palette()));
    setPalette(colours);
}

void TMemoPeer::FollowAppearance() {
    const auto* memo = static_cast<const TMemo*>(Control());
    const TScrollStyle bars = memo->GetScrollBars();
    const bool horizontal = bars == ssHorizontal || bars == ssBoth;
    const bool vertical = bars == ssVertical || bars == ssBoth;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    SetWrapsLines(memo->WrapsLines());
    SetMaxLength(memo->GetMaxTextLength());
    setEnabled(memo->GetEnabled());
}
