#include "paneldesc/qt/MemoPeer.h"

#include "paneldesc/qt/Conversions.h"

#include <QApplication>

namespace {

// The memo's lines, each ended by a line break, as the editor shows them.
QString EditorText(const TMemo& memo) {
    QString text;
    const TStrings& lines = memo.Lines();
    for (int i = 0; i < lines.Count(); ++i)
        text += ToQString(lines.Strings(i)) + '\n';
    return text;
}

} // namespace

TMemoPeer::TMemoPeer(TMemo& memo, QWidget* parent) : QPlainTextEdit(parent), TControlPeer(memo, *this) {
    // Tab moves the focus; it never enters the text.
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { TextEdited(); });
}

void TMemoPeer::FollowCaption() {
    const auto* memo = static_cast<const TMemo*>(Control());
    const QString wanted = EditorText(*memo);
    if (FFollowing || wanted == toPlainText())
        return;
    FFollowing = true;
    setPlainText(wanted);
    FFollowing = false;
}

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
    setLineWrapMode(memo->WrapsLines() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setEnabled(memo->GetEnabled());
}

void TMemoPeer::TextEdited() {
    auto* memo = static_cast<TMemo*>(Control());
    if (FFollowing || memo == nullptr)
        return;
    FFollowing = true;
    memo->Lines().SetText(ToUtf16(toPlainText()));
    FFollowing = false;
}
