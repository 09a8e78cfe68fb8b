#include "paneldesc/qt/MemoEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

namespace {

std::u16string_view ViewOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString QStringOf(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// What a key gives to type: printable characters only, so that Tab, Escape and the like never enter the text.
bool IsTypable(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!c.isPrint() && !c.isSurrogate()) return false;
    return true;
}

// The clipboard's line breaks are LF; the memo's are CR LF.
QString ClipboardText(std::u16string_view text) { return QStringOf(text).replace(QStringLiteral("\r\n"), "\n"); }

constexpr int AutoScrollMs = 50;

} // namespace

TMemoEditor::TMemoEditor(TStrings& lines, QWidget* parent)
    : QAbstractScrollArea(parent), FLines(lines), FLayout(lines), FShownRevision(lines.Revision()) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(20);
    FLayout.SetFont(font());
    Relayout();
}

void TMemoEditor::LinesChanged() {
    if (FEditing || FLines.Revision() == FShownRevision) return;
    FShownRevision = FLines.Revision();
    EndComposition();
    FHistory.Clear();
    FCaret = FAnchor = 0;
    FGoalX = -1;
    FTopLine = FTopRow = FLeft = 0;
    FLongestKnown = false;
    FWidestSeen = 0;
    FLayout.Forget();
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    ChangedForInputMethod();
}

void TMemoEditor::SetWrapsLines(bool wraps) {
    if (wraps == FWraps) return;
    FWraps = wraps;
    FTopRow = 0;
    FLeft = 0;
    horizontalScrollBar()->setValue(0);
    Relayout();
}

void TMemoEditor::Relayout() {
    FLayout.SetFont(font());
    FLayout.SetWrapWidth(FWraps ? std::max(1, viewport()->width() - 2 * Margin) : 0);
    ClampTop();
    UpdateScrollBars();
    EnsureCaretVisible();
    viewport()->update();
}

// --- The selection and the caret

std::size_t TMemoEditor::Snapped(std::size_t position) const {
    const std::u16string_view text = FLines.Text();
    position = std::min(position, text.size());
    if (position > 0 && position < text.size()) {
        const char16_t before = text[position - 1], at = text[position];
        // Never between the CR and the LF of a break, nor between the halves of a surrogate pair.
        if ((before == u'\r' && at == u'\n') || (QChar::isHighSurrogate(before) && QChar::isLowSurrogate(at)))
            --position;
    }
    return position;
}

void TMemoEditor::SetSelection(std::size_t anchor, std::size_t caret) {
    EndComposition();
    FAnchor = Snapped(anchor);
    MoveCaret(Snapped(caret), true);
}

std::u16string_view TMemoEditor::SelectedText() const {
    return FLines.Text().substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TMemoEditor::MoveCaret(std::size_t position, bool select) {
    FCaret = position;
    if (!select) FAnchor = position;
    FHistory.EndRun();
    RestartBlink();
    EnsureCaretVisible();
    viewport()->update();
    ChangedForInputMethod();
}

void TMemoEditor::SelectAll() {
    EndComposition();
    FAnchor = 0;
    MoveCaret(FLines.Text().size(), true);
}

// --- Changes of the text

void TMemoEditor::InsertText(const QString& text) {
    EndComposition();
    QString units = text;
    units.replace(QStringLiteral("\r\n"), "\n").replace('\r', '\n').replace('\n', QStringLiteral("\r\n"));
    const std::size_t kept = FLines.Text().size() - (SelectionEnd() - SelectionStart());
    const std::size_t room = FMaxLength > kept ? FMaxLength - kept : 0;
    if (static_cast<std::size_t>(units.size()) > room) {
        // What does not fit is cut off, never in the middle of a break or of a surrogate pair.
        auto cut = static_cast<qsizetype>(room);
        if (cut > 0 && (units[cut - 1] == '\r' || units[cut - 1].isHighSurrogate())) --cut;
        units.truncate(cut);
    }
    if (units.isEmpty() && !HasSelection()) return;
    const bool typed = units.size() <= 2 && !HasSelection();
    Edit(SelectionStart(), SelectionEnd() - SelectionStart(), ViewOf(units),
         typed ? TMemoEditKind::Typing : TMemoEditKind::Other);
}

void TMemoEditor::DeleteSelection() {
    if (HasSelection()) Edit(SelectionStart(), SelectionEnd() - SelectionStart(), {}, TMemoEditKind::Other);
}

void TMemoEditor::DeleteBack(QTextLayout::CursorMode mode) {
    if (HasSelection()) return DeleteSelection();
    // A character is deleted back to the place before it where the caret stood: a surrogate pair or a break
    // goes whole.
    std::size_t from = FCaret;
    if (mode == QTextLayout::SkipWords) {
        from = FLayout.PreviousPosition(FCaret, mode);
    } else if (from > 0) {
        from = Snapped(FCaret - 1);
    }
    if (from < FCaret) Edit(from, FCaret - from, {}, TMemoEditKind::DeletingBack);
}

void TMemoEditor::DeleteForward(QTextLayout::CursorMode mode) {
    if (HasSelection()) return DeleteSelection();
    std::size_t to = FLayout.NextPosition(FCaret, mode);
    if (mode == QTextLayout::SkipCharacters && to > FCaret) {
        // One character, not the whole cluster that the caret skips.
        to = FCaret + 1;
        const std::u16string_view text = FLines.Text();
        if (to < text.size() && ((text[FCaret] == u'\r' && text[to] == u'\n') ||
                                 (QChar::isHighSurrogate(text[FCaret]) && QChar::isLowSurrogate(text[to]))))
            ++to;
    }
    if (to > FCaret) Edit(FCaret, to - FCaret, {}, TMemoEditKind::DeletingForward);
}

void TMemoEditor::Edit(std::size_t start, std::size_t length, std::u16string_view text, TMemoEditKind kind) {
    const std::size_t sizeBefore = FLines.Text().size();
    const bool recorded = FHistory.Fits(length + text.size());
    TMemoEdit edit{start, {}, {}, FCaret, FAnchor, 0};
    if (recorded) edit.Removed = FLines.Text().substr(start, length);
    std::size_t taken = 0;
    FEditing = true;
    try {
        taken = FLines.Replace(start, length, text);
    } catch (...) {
        FEditing = false;
        throw;
    }
    FEditing = false;
    // What changed reaches past the text put in where the last line got its break back.
    const std::size_t changedEnd = start + length + FLines.Text().size() - sizeBefore;
    FCaret = FAnchor = start + taken;
    if (recorded) {
        edit.Inserted = FLines.Text().substr(start, changedEnd - start);
        edit.CaretAfter = FCaret;
        if (edit.Inserted != edit.Removed) FHistory.Record(std::move(edit), kind);
    } else {
        FHistory.Clear();
    }
    TextChangedHere(start, changedEnd);
}

void TMemoEditor::Undo() {
    if (!FHistory.CanUndo()) return;
    ApplyFromHistory(FHistory.TakeUndo(), true);
}

void TMemoEditor::Redo() {
    if (!FHistory.CanRedo()) return;
    ApplyFromHistory(FHistory.TakeRedo(), false);
}

void TMemoEditor::ApplyFromHistory(const TMemoEdit& edit, bool undo) {
    EndComposition();
    const std::u16string& now = undo ? edit.Removed : edit.Inserted;
    FEditing = true;
    try {
        FLines.Replace(edit.Start, undo ? edit.Inserted.size() : edit.Removed.size(), now);
    } catch (...) {
        FEditing = false;
        throw;
    }
    FEditing = false;
    FCaret = undo ? edit.CaretBefore : edit.CaretAfter;
    FAnchor = undo ? edit.AnchorBefore : edit.CaretAfter;
    TextChangedHere(edit.Start, edit.Start + now.size());
}

void TMemoEditor::TextChangedHere(std::size_t start, std::size_t end) {
    FShownRevision = FLines.Revision();
    FLayout.Forget();
    ClampTop();
    if (FLongestKnown)
        for (int line = FLayout.LineAt(start); line <= FLayout.LineAt(end) && line < FLayout.LineCount(); ++line)
            FLongest = std::max(FLongest, FLayout.LineEnd(line) - FLayout.LineStart(line));
    FGoalX = -1;
    UpdateScrollBars();
    RestartBlink();
    EnsureCaretVisible();
    viewport()->update();
    ChangedForInputMethod();
}

// --- The clipboard

void TMemoEditor::Copy() {
    if (HasSelection()) QGuiApplication::clipboard()->setText(ClipboardText(SelectedText()));
}

void TMemoEditor::Cut() {
    if (!HasSelection()) return;
    Copy();
    DeleteSelection();
}

void TMemoEditor::Paste() {
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty()) InsertText(text);
}

// --- Keys

bool TMemoEditor::event(QEvent* event) {
    // Keys that the editor uses are its own, before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool control = (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
        if ((!control && IsTypable(key.text())) || key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Cut) ||
            key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
            key.matches(QKeySequence::SelectAll) || key.key() == Qt::Key_Home || key.key() == Qt::Key_End ||
            key.key() == Qt::Key_Left || key.key() == Qt::Key_Right || key.key() == Qt::Key_Delete ||
            key.key() == Qt::Key_Backspace || (key.key() == Qt::Key_Y && key.modifiers() == Qt::ControlModifier)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TMemoEditor::keyPressEvent(QKeyEvent* event) {
    if (!isEnabled()) return event->ignore();
    if (HandleCommandKey(*event) || HandleMoveKey(*event)) return event->accept();
    const bool control = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    if (!control && IsTypable(event->text())) {
        InsertText(event->text());
        return event->accept();
    }
    event->ignore();
}

bool TMemoEditor::HandleCommandKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.matches(QKeySequence::Undo)) {
        Undo();
    } else if (key.matches(QKeySequence::Redo) || (key.key() == Qt::Key_Y && modifiers == Qt::ControlModifier)) {
        Redo();
    } else if (key.matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (key.matches(QKeySequence::Copy)) {
        Copy();
    } else if (key.matches(QKeySequence::Cut)) {
        Cut();
    } else if (key.matches(QKeySequence::Paste)) {
        Paste();
    } else if (key.matches(QKeySequence::DeleteStartOfWord)) {
        DeleteBack(QTextLayout::SkipWords);
    } else if (key.matches(QKeySequence::DeleteEndOfWord)) {
        DeleteForward(QTextLayout::SkipWords);
    } else if (key.key() == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == 0) {
        DeleteBack(QTextLayout::SkipCharacters);
    } else if (key.matches(QKeySequence::Delete)) {
        DeleteForward(QTextLayout::SkipCharacters);
    } else if (key.matches(QKeySequence::InsertParagraphSeparator) || key.matches(QKeySequence::InsertLineSeparator)) {
        InsertText(QStringLiteral("\n"));
    } else {
        return false;
    }
    return true;
}

bool TMemoEditor::HandleMoveKey(const QKeyEvent& key) {
    struct TMoveKey {
        QKeySequence::StandardKey Move, Select;
        TMove To;
    };
    static const TMoveKey moves[] = {
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, TMove::Left},
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, TMove::Right},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, TMove::WordLeft},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, TMove::WordRight},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, TMove::Up},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, TMove::Down},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, TMove::PageUp},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, TMove::PageDown},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, TMove::RowStart},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, TMove::RowEnd},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, TMove::Start},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, TMove::End},
    };
    for (const TMoveKey& move : moves) {
        const bool select = key.matches(move.Select);
        if (!select && !key.matches(move.Move)) continue;
        EndComposition();
        const bool vertical =
            move.To == TMove::Up || move.To == TMove::Down || move.To == TMove::PageUp || move.To == TMove::PageDown;
        if (vertical && FGoalX < 0) FGoalX = FLayout.XOf(FCaret);
        // Left and right without Shift end a selection at its side.
        std::size_t to;
        if (!select && HasSelection() && (move.To == TMove::Left || move.To == TMove::Right))
            to = move.To == TMove::Left ? SelectionStart() : SelectionEnd();
        else
            to = Moved(move.To);
        const qreal goal = FGoalX;
        if (move.To == TMove::PageUp || move.To == TMove::PageDown)
            ScrollRows(move.To == TMove::PageUp ? -VisibleRows() : VisibleRows());
        MoveCaret(to, select);
        FGoalX = vertical ? goal : -1;
        return true;
    }
    return false;
}

std::size_t TMemoEditor::Moved(TMove move) {
    switch (move) {
    case TMove::Left: return FLayout.PreviousPosition(FCaret, QTextLayout::SkipCharacters);
    case TMove::Right: return FLayout.NextPosition(FCaret, QTextLayout::SkipCharacters);
    case TMove::WordLeft: return FLayout.PreviousPosition(FCaret, QTextLayout::SkipWords);
    case TMove::WordRight: return FLayout.NextPosition(FCaret, QTextLayout::SkipWords);
    case TMove::Up: return RowsAway(-1);
    case TMove::Down: return RowsAway(1);
    case TMove::PageUp: return RowsAway(-VisibleRows());
    case TMove::PageDown: return RowsAway(VisibleRows());
    case TMove::RowStart: return FLayout.RowStart(FLayout.RowOf(FCaret));
    case TMove::RowEnd: return FLayout.RowEnd(FLayout.RowOf(FCaret));
    case TMove::Start: return 0;
    case TMove::End: return FLines.Text().size();
    }
    return FCaret;
}

std::size_t TMemoEditor::RowsAway(int rows) {
    TMemoRow row = FLayout.RowOf(FCaret);
    bool moved = false;
    for (int i = 0; i < std::abs(rows); ++i) {
        if (!(rows < 0 ? FLayout.PreviousRow(row) : FLayout.NextRow(row))) break;
        moved = true;
    }
    // On the first or last row a page goes to the start or the end; a row up or down stays.
    if (!moved) return std::abs(rows) > 1 ? (rows < 0 ? 0 : FLines.Text().size()) : FCaret;
    return FLayout.PositionAt(row, FGoalX);
}

// --- The input method

void TMemoEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (!isEnabled()) return event->ignore();
    const bool typing = !event->commitString().isEmpty() || event->replacementLength() > 0;
    if (HasSelection() && (typing || !event->preeditString().isEmpty())) DeleteSelection();
    if (typing) {
        FPreedit.clear();
        FLayout.SetPreedit(-1, 0, {}, {});
        const int line = FLayout.LineAt(FCaret);
        const auto inLine = static_cast<qsizetype>(FCaret - FLayout.LineStart(line));
        const auto lineLength = static_cast<qsizetype>(FLayout.LineEnd(line) - FLayout.LineStart(line));
        const qsizetype from = std::clamp<qsizetype>(inLine + event->replacementStart(), 0, lineLength);
        const qsizetype to = std::clamp<qsizetype>(from + event->replacementLength(), from, lineLength);
        FAnchor = FLayout.LineStart(line) + static_cast<std::size_t>(from);
        FCaret = FLayout.LineStart(line) + static_cast<std::size_t>(to);
        if (from != to || !event->commitString().isEmpty()) InsertText(event->commitString());
    }
    FPreedit = event->preeditString();
    FPreeditCursor = static_cast<int>(FPreedit.size());
    FPreeditCursorShown = true;
    const int line = FLayout.LineAt(FCaret);
    const int inLine = static_cast<int>(FCaret - FLayout.LineStart(line));
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            FPreeditCursor = attribute.start;
            FPreeditCursorShown = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid()) formats.append({inLine + attribute.start, attribute.length, format});
        }
    }
    FLayout.SetPreedit(line, inLine, FPreedit, formats);
    RestartBlink();
    EnsureCaretVisible();
    viewport()->update();
    event->accept();
}

QVariant TMemoEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    auto& self = const_cast<TMemoEditor&>(*this);
    const int line = FLayout.LineAt(FCaret);
    const std::size_t lineStart = FLayout.LineStart(line);
    const std::size_t lineEnd = FLayout.LineEnd(line);
    const std::u16string_view text = FLines.Text();
    switch (query) {
    case Qt::ImEnabled: return isEnabled();
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImReadOnly: return false;
    case Qt::ImFont: return font();
    case Qt::ImCursorRectangle: return QRectF(self.CaretRect().translated(viewport()->pos()));
    case Qt::ImAbsolutePosition: return static_cast<qlonglong>(FCaret);
    case Qt::ImCursorPosition: return static_cast<int>(FCaret - lineStart);
    case Qt::ImAnchorPosition:
        return static_cast<int>(FAnchor >= lineStart && FAnchor <= lineEnd ? FAnchor - lineStart : FCaret - lineStart);
    case Qt::ImSurroundingText: return FLayout.LineText(line);
    case Qt::ImTextBeforeCursor: return QStringOf(text.substr(lineStart, FCaret - lineStart));
    case Qt::ImTextAfterCursor: return QStringOf(text.substr(FCaret, lineEnd - FCaret));
    case Qt::ImCurrentSelection:
        // Within the line only: a selection of a whole file is no question for an input method.
        return SelectionStart() >= lineStart && SelectionEnd() <= lineEnd ? QStringOf(SelectedText()) : QString();
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TMemoEditor::ChangedForInputMethod() {
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void TMemoEditor::EndComposition() {
    if (FPreedit.isEmpty()) return;
    FPreedit.clear();
    FLayout.SetPreedit(-1, 0, {}, {});
    // What the input method was composing is taken as it stands, before the caret goes elsewhere.
    QGuiApplication::inputMethod()->commit();
}

// --- The mouse

std::size_t TMemoEditor::PositionAt(QPoint point) {
    TMemoRow row = Top();
    qreal y = TopOffset();
    while (point.y() >= y + FLayout.RowHeight(row)) {
        y += FLayout.RowHeight(row);
        if (!FLayout.NextRow(row)) break;
    }
    return FLayout.PositionAt(row, point.x() - Margin + FLeft);
}

void TMemoEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        MoveCaret(PositionAt(event->position().toPoint()), false);
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (!text.isEmpty()) InsertText(text);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    EndComposition();
    FDragging = true;
    FGoalX = -1;
    MoveCaret(PositionAt(event->position().toPoint()), (event->modifiers() & Qt::ShiftModifier) != 0);
}

void TMemoEditor::mouseMoveEvent(QMouseEvent* event) {
    if (!FDragging) return;
    DragTo(event->position().toPoint());
}

void TMemoEditor::DragTo(QPoint point) {
    FDragPoint = point;
    const QRect view = viewport()->rect();
    if (!view.contains(point)) {
        if (!FAutoScroll.isActive()) FAutoScroll.start(AutoScrollMs, this);
    } else {
        FAutoScroll.stop();
    }
    const QPoint inView(std::clamp(point.x(), 0, view.width() - 1), std::clamp(point.y(), 0, view.height() - 1));
    MoveCaret(PositionAt(inView), true);
}

void TMemoEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !FDragging) return;
    FDragging = false;
    FAutoScroll.stop();
    if (HasSelection() && QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(ClipboardText(SelectedText()), QClipboard::Selection);
}

void TMemoEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The word under the pointer, or the one character there that is no part of a word.
    const std::size_t at = PositionAt(event->position().toPoint());
    const int line = FLayout.LineAt(at);
    const QString text = FLayout.LineText(line);
    const std::size_t lineStart = FLayout.LineStart(line);
    auto inWord = [&](std::size_t position) {
        const QChar c = text[static_cast<qsizetype>(position - lineStart)];
        return c.isLetterOrNumber() || c == '_' || c.isMark();
    };
    std::size_t from = at, to = at;
    while (from > lineStart && inWord(from - 1)) --from;
    while (to < lineStart + static_cast<std::size_t>(text.size()) && inWord(to)) ++to;
    if (from == to && to < lineStart + static_cast<std::size_t>(text.size()))
        to = FLayout.NextPosition(at, QTextLayout::SkipCharacters);
    FDragging = false;
    SetSelection(from, to);
}

void TMemoEditor::contextMenuEvent(QContextMenuEvent* event) {
    // The entries and words of every plain text box of Qt.
    QMenu menu(this);
    auto add = [&](const char* text, bool enabled, auto action) {
        QAction* entry = menu.addAction(QCoreApplication::translate("QWidgetTextControl", text));
        entry->setEnabled(enabled);
        connect(entry, &QAction::triggered, this, action);
    };
    add("&Undo", CanUndo(), [this] { Undo(); });
    add("&Redo", CanRedo(), [this] { Redo(); });
    menu.addSeparator();
    add("Cu&t", HasSelection(), [this] { Cut(); });
    add("&Copy", HasSelection(), [this] { Copy(); });
    add("&Paste", !QGuiApplication::clipboard()->text().isEmpty(), [this] { Paste(); });
    add("Delete", HasSelection(), [this] { DeleteSelection(); });
    menu.addSeparator();
    add("Select All", !FLines.Text().empty(), [this] { SelectAll(); });
    menu.exec(event->globalPos());
}

// --- Focus and the caret's blinking

void TMemoEditor::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
    viewport()->update();
}

void TMemoEditor::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    FBlink.stop();
    FCaretShown = false;
    FDragging = false;
    FAutoScroll.stop();
    viewport()->update();
}

void TMemoEditor::RestartBlink() {
    FCaretShown = hasFocus();
    FBlink.stop();
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash >= 2) FBlink.start(flash / 2, this);
    viewport()->update();
}

void TMemoEditor::timerEvent(QTimerEvent* event) {
    if (event->timerId() == FBlink.timerId()) {
        FCaretShown = !FCaretShown;
        viewport()->update();
    } else if (event->timerId() == FAutoScroll.timerId()) {
        if (FDragPoint.y() < 0)
            ScrollRows(-1);
        else if (FDragPoint.y() >= viewport()->height())
            ScrollRows(1);
        QScrollBar* across = horizontalScrollBar();
        if (FDragPoint.x() < 0)
            across->setValue(across->value() - across->singleStep());
        else if (FDragPoint.x() >= viewport()->width())
            across->setValue(across->value() + across->singleStep());
        DragTo(FDragPoint);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TMemoEditor::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FWidestSeen = 0;
        Relayout();
    } else if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) EndComposition();
        RestartBlink();
    }
}

// --- The view

int TMemoEditor::VisibleRows() const {
    return std::max(1, static_cast<int>(viewport()->height() / FLayout.FontRowHeight()));
}

void TMemoEditor::ClampTop() {
    // Lines above the top may have gone, and rows of a wrapped top line with them.
    FTopLine = std::min(FTopLine, FLayout.LineCount() - 1);
    FTopRow = std::clamp(FTopRow, 0, FLayout.RowCount(FTopLine) - 1);
}

void TMemoEditor::SetTop(TMemoRow row) {
    FTopLine = row.Line;
    FTopRow = row.Row;
    QScrollBar* down = verticalScrollBar();
    if (FTopLine > down->maximum()) down->setMaximum(FTopLine);
    down->setValue(FTopLine);
    viewport()->update();
}

void TMemoEditor::ScrollRows(int rows) {
    TMemoRow row = Top();
    for (int i = 0; i < std::abs(rows); ++i)
        if (!(rows < 0 ? FLayout.PreviousRow(row) : FLayout.NextRow(row))) break;
    // No further down than the top of the last page.
    if (row.Line > verticalScrollBar()->maximum()) row = {verticalScrollBar()->maximum(), 0};
    SetTop(row);
}

void TMemoEditor::scrollContentsBy(int, int) {
    // The scroll bars moved, by the user or by SetTop; SetTop has placed the row already.
    if (verticalScrollBar()->value() != FTopLine) {
        FTopLine = verticalScrollBar()->value();
        FTopRow = 0;
    }
    FLeft = horizontalScrollBar()->value();
    viewport()->update();
}

bool TMemoEditor::RowY(TMemoRow row, qreal& y) {
    if (row < Top()) return false;
    TMemoRow at = Top();
    y = TopOffset();
    while (at != row) {
        y += FLayout.RowHeight(at);
        if (y >= viewport()->height() || !FLayout.NextRow(at)) return false;
    }
    return y < viewport()->height();
}

void TMemoEditor::EnsureCaretVisible() {
    const TMemoRow caret = FLayout.RowOf(FCaret);
    const qreal height = viewport()->height();
    qreal y = 0;
    if (caret < Top()) {
        SetTop(caret);
    } else if (!RowY(caret, y) || y + FLayout.RowHeight(caret) > height) {
        // The caret's row goes to the bottom: the rows above it fill the view.
        TMemoRow top = caret, row = caret;
        qreal filled = FLayout.RowHeight(caret);
        while (FLayout.PreviousRow(row)) {
            filled += FLayout.RowHeight(row);
            if (filled + (row == TMemoRow{} ? Margin : 0) > height) break;
            top = row;
        }
        SetTop(top);
    }
    if (FWraps) return;
    const int x = static_cast<int>(std::ceil(FLayout.XOf(FCaret)));
    const int across = viewport()->width() - 2 * Margin - 1;
    QScrollBar* bar = horizontalScrollBar();
    if (x > bar->maximum() + across) bar->setMaximum(x - across);
    if (x < FLeft)
        bar->setValue(std::max(0, x - across / 3));
    else if (x > FLeft + across)
        bar->setValue(x - across);
}

std::size_t TMemoEditor::LongestLine() {
    if (!FLongestKnown) {
        FLongest = 0;
        for (int line = 0; line + 1 < FLayout.LineCount(); ++line)
            FLongest = std::max(FLongest, FLayout.LineStart(line + 1) - FLayout.LineStart(line) - 2);
        FLongestKnown = true;
    }
    return FLongest;
}

void TMemoEditor::UpdateScrollBars() {
    // Down: lines; the last page is as many lines from the end as fill the view.
    const qreal visible = viewport()->height() - Margin - 1;
    int fromBottom = 0;
    qreal y = Margin;
    for (int line = FLayout.LineCount() - 1; line >= 0; --line) {
        y += FLayout.LineHeight(line);
        if (y > visible) break;
        ++fromBottom;
    }
    QScrollBar* down = verticalScrollBar();
    down->setRange(0, std::max({0, FLayout.LineCount() - std::max(fromBottom, 1), FTopLine}));
    down->setPageStep(std::max(fromBottom, 1));
    down->setSingleStep(1);
    // Across: the longest line as the font's average character would make it, or the widest line drawn.
    QScrollBar* across = horizontalScrollBar();
    if (FWraps) {
        across->setRange(0, 0);
        return;
    }
    const qreal widest =
        std::max(FWidestSeen, static_cast<qreal>(LongestLine()) * QFontMetricsF(font()).averageCharWidth());
    across->setRange(0, std::max(0, static_cast<int>(std::ceil(widest)) + 2 * Margin + 1 - viewport()->width()));
    across->setPageStep(viewport()->width());
}

void TMemoEditor::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

QRect TMemoEditor::CaretRect() {
    const TMemoRow row = FLayout.RowOf(FCaret);
    qreal y = 0;
    if (!RowY(row, y)) return {};
    const int line = FLayout.LineAt(FCaret);
    const int inLine = static_cast<int>(FCaret - FLayout.LineStart(line)) + (FPreedit.isEmpty() ? 0 : FPreeditCursor);
    const qreal x = Margin - FLeft + FLayout.Layout(line).lineAt(row.Row).cursorToX(inLine);
    return QRectF(x, y, 1, FLayout.RowHeight(row)).toAlignedRect();
}

// --- Painting

QPalette::ColorGroup TMemoEditor::Group() const {
    if (!isEnabled()) return QPalette::Disabled;
    return hasFocus() ? QPalette::Active : QPalette::Inactive;
}

QList<QTextLayout::FormatRange> TMemoEditor::SelectionFormats(int line) const {
    if (!HasSelection()) return {};
    const std::size_t lineStart = FLayout.LineStart(line), lineEnd = FLayout.LineEnd(line);
    if (SelectionEnd() < lineStart || SelectionStart() > lineEnd) return {};
    const std::size_t from = std::max(SelectionStart(), lineStart);
    // A selected break is drawn as one selected character past the end of the line.
    const std::size_t to = SelectionEnd() > lineEnd ? lineEnd + 1 : SelectionEnd();
    if (from >= to) return {};
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(from - lineStart);
    range.length = static_cast<int>(to - from);
    range.format.setBackground(palette().brush(Group(), QPalette::Highlight));
    range.format.setForeground(palette().brush(Group(), QPalette::HighlightedText));
    return {range};
}

void TMemoEditor::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const QRectF clip = event->rect();
    const int caretLine = FLayout.LineAt(FCaret);
    qreal y = TopOffset() - FLayout.RowTop(Top());
    const qreal bottom = viewport()->height();
    qreal widest = FWidestSeen;
    for (int line = FTopLine; line < FLayout.LineCount() && y < bottom; ++line) {
        QTextLayout& layout = FLayout.Layout(line);
        const qreal height = layout.boundingRect().height();
        const QPointF origin(Margin - FLeft, y);
        if (y + height > clip.top()) layout.draw(&painter, origin, SelectionFormats(line), clip);
        if (line == caretLine && FCaretShown && isEnabled() && (FPreedit.isEmpty() || FPreeditCursorShown)) {
            const int inLine = static_cast<int>(FCaret - FLayout.LineStart(line));
            layout.drawCursor(&painter, origin, inLine + (FPreedit.isEmpty() ? 0 : FPreeditCursor), 1);
        }
        if (!FWraps) widest = std::max(widest, layout.maximumWidth());
        y += height;
    }
    if (widest > FWidestSeen) {
        FWidestSeen = widest;
        // The scroll range grows once the paint is done.
        QMetaObject::invokeMethod(
            this, [this] { UpdateScrollBars(); }, Qt::QueuedConnection);
    }
}
