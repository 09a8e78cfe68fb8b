#include "paneldesc/qt/MemoPeer.h"

#include "paneldesc/qt/Conversions.h"

#include <QApplication>

TMemoPeer::TMemoPeer(TMemo& memo, QWidget* parent) : QPlainTextEdit(parent), TControlPeer(memo, *this) {
    // Tab moves the focus; it never enters the text.
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { TextEdited(); });
}

void TMemoPeer::FollowCaption() {
    const TStrings& lines = static_cast<const TMemo*>(Control())->Lines();
    if (FFollowing || lines.Revision() == FShownRevision) return;
    FFollowing = true;
    // The editor reads the memo's own text, whose CR LF breaks it takes as its line breaks: a file's text is
    // copied once, into the document, and never compared with what the editor held.
    const std::u16string_view text = lines.Text();
    const auto* units = reinterpret_cast<const QChar*>(text.data());
    setPlainText(QString::fromRawData(units, static_cast<qsizetype>(text.size())));
    FShownRevision = lines.Revision();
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
    if (FFollowing || memo == nullptr) return;
    FFollowing = true;
    memo->Lines().SetText(ToUtf16(toPlainText()));
    FShownRevision = memo->Lines().Revision();
    FFollowing = false;
}
