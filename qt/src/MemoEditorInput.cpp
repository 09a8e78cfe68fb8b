/*
 * Turns key presses and input method events into edits and caret moves of the memo editor. A key
 * is claimed in event() before the window's shortcuts get it; keyPressEvent then offers it to the
 * commands, to the caret moves and last to typing. A move is worked out from FCaret, FGoalX and
 * the laid out rows, and MoveCaret carries it out. Text still being composed is held in FPreedit
 * and shown through the layout until the input method commits it. A caret move by key ends the
 * composition first, because the preedit is laid out at the caret.
 */
#include "paneldesc/qt/MemoEditor.h"

#include "MemoText.h"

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

// What a key gives to type: printable characters only, so that Tab, Escape and the like never enter the text.
bool IsTypable(const QString& text) {
    // Keys such as Shift alone give an empty text; without this test the loop below would find
    // nothing wrong with it.
    if (text.isEmpty()) return false;
    // A character beyond U+FFFF comes as two surrogates, neither of them printable by itself, so
    // both halves are let through.
    for (const QChar c : text)
        if (!c.isPrint() && !c.isSurrogate()) return false;
    return true;
}

} // namespace

// --- Keys

bool TMemoEditor::event(QEvent* event) {
    // Keys that the editor uses are its own, before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Shift is not counted, since capitals are typed with it.
        const bool control = (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
        if ((!control && IsTypable(key.text())) || key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Cut) ||
            key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
            key.matches(QKeySequence::SelectAll) || key.key() == Qt::Key_Home || key.key() == Qt::Key_End ||
            key.key() == Qt::Key_Left || key.key() == Qt::Key_Right || key.key() == Qt::Key_Delete ||
            key.key() == Qt::Key_Backspace || (key.key() == Qt::Key_Y && key.modifiers() == Qt::ControlModifier)) {
            // An accepted ShortcutOverride makes Qt send the key as an ordinary key press instead
            // of firing a matching shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TMemoEditor::keyPressEvent(QKeyEvent* event) {
    if (!isEnabled()) return event->ignore();
    // Commands come before typing: the text of Enter is a control character that IsTypable
    // refuses, so line breaks enter through HandleCommandKey.
    if (HandleCommandKey(*event) || HandleMoveKey(*event)) return event->accept();
    const bool control = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    if (!control && IsTypable(event->text())) {
        InsertText(event->text());
        return event->accept();
    }
    // An ignored key goes on to the parent widget, so that Escape, for one, can still close a
    // dialog.
    event->ignore();
}

bool TMemoEditor::HandleCommandKey(const QKeyEvent& key) {
    // Used for the two comparisons made by hand below; matches() looks at the event itself.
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
        // Shift+Backspace deletes like Backspace alone; with other modifiers the key is left to
        // the platform's bindings tested above.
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

// Looks the key up in a table that pairs each plain move with its selecting twin, so both share
// one way of finding the target and differ only in whether the anchor stays.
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
        // This comes before FCaret is read, because committing the composition can insert text and
        // move the caret.
        EndComposition();
        const bool vertical =
            move.To == TMove::Up || move.To == TMove::Down || move.To == TMove::PageUp || move.To == TMove::PageDown;
        // FGoalX is the x that a run of vertical moves aims for, and a negative value means none
        // is set. Going down from x 300 through a short row, the caret stops at that row's end,
        // yet the next step aims for 300 again.
        if (vertical && FGoalX < 0) FGoalX = FLayout.XOf(FCaret);
        // Left and right without Shift end a selection at its side.
        std::size_t to;
        if (!select && HasSelection() && (move.To == TMove::Left || move.To == TMove::Right))
            to = move.To == TMove::Left ? SelectionStart() : SelectionEnd();
        else
            to = Moved(move.To);
        // The goal is saved here and put back after MoveCaret, so that it survives whatever that
        // call does to it; a move sideways ends the run with -1.
        const qreal goal = FGoalX;
        // The view goes by as many rows as the caret, so the caret stays at about the same height
        // in it. The target was worked out before this and does not depend on the scrolling.
        if (move.To == TMove::PageUp || move.To == TMove::PageDown)
            ScrollRows(move.To == TMove::PageUp ? -VisibleRows() : VisibleRows());
        MoveCaret(to, select);
        FGoalX = vertical ? goal : -1;
        return true;
    }
    return false;
}

// Only finds the target and leaves FCaret alone. The vertical moves need FGoalX to be set already,
// as HandleMoveKey does.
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
    // Rows are meant here, not lines: in a wrapped line this is the start of the row that the
    // caret is in.
    case TMove::RowStart: return FLayout.RowStart(FLayout.RowOf(FCaret));
    case TMove::RowEnd: return FLayout.RowEnd(FLayout.RowOf(FCaret));
    case TMove::Start: return 0;
    case TMove::End: return FLines.Text().size();
    }
    return FCaret;
}

// Steps row by row, up for a negative count, and settles for fewer rows when the text ends. With a
// page of 10 rows and 3 rows below the caret, the first Page Down goes 3 rows to the last row, and
// the next one to the end of the text.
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
    // An event may only replace text already there, with nothing to commit, and that counts as
    // typing too.
    const bool typing = !event->commitString().isEmpty() || event->replacementLength() > 0;
    // The selection goes as soon as a composition starts, so that the preedit appears in its
    // place.
    if (HasSelection() && (typing || !event->preeditString().isEmpty())) DeleteSelection();
    if (typing) {
        FPreedit.clear();
        // The old preedit leaves the layout before the text under it changes.
        FLayout.SetPreedit(-1, 0, {}, {});
        const int line = FLayout.LineAt(FCaret);
        const auto inLine = static_cast<qsizetype>(FCaret - FLayout.LineStart(line));
        const auto lineLength = static_cast<qsizetype>(FLayout.LineEnd(line) - FLayout.LineStart(line));
        // The replacement is given relative to the caret and is kept within the caret's line. With
        // the caret at 5 in a line of 8, a start of -3 and a length of 3 give 2 to 5, which is
        // selected for InsertText to replace.
        const qsizetype from = std::clamp<qsizetype>(inLine + event->replacementStart(), 0, lineLength);
        const qsizetype to = std::clamp<qsizetype>(from + event->replacementLength(), from, lineLength);
        FAnchor = FLayout.LineStart(line) + static_cast<std::size_t>(from);
        FCaret = FLayout.LineStart(line) + static_cast<std::size_t>(to);
        if (from != to || !event->commitString().isEmpty()) InsertText(event->commitString());
    }
    // One event can commit text and begin the next composition, so the new preedit is taken after
    // the insertion.
    FPreedit = event->preeditString();
    // Without a cursor attribute the caret is shown behind the whole preedit.
    FPreeditCursor = static_cast<int>(FPreedit.size());
    FPreeditCursorShown = true;
    // Worked out afresh, since the insertion above may have put the caret on another line.
    const int line = FLayout.LineAt(FCaret);
    const int inLine = static_cast<int>(FCaret - FLayout.LineStart(line));
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            FPreeditCursor = attribute.start;
            // A cursor attribute of length 0 asks for the caret to be hidden.
            FPreeditCursorShown = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            // Attributes count from the start of the preedit, the layout from the start of the
            // line: with the caret at 4, a start of 1 becomes 5.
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
    // CaretRect is not const, hence the cast.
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
    // CaretRect is relative to the viewport, while the answer has to be relative to the widget.
    case Qt::ImCursorRectangle: return QRectF(self.CaretRect().translated(viewport()->pos()));
    case Qt::ImAbsolutePosition: return static_cast<qlonglong>(FCaret);
    // Cursor and anchor count from the start of the line, because the surrounding text given below
    // is that line alone.
    case Qt::ImCursorPosition: return static_cast<int>(FCaret - lineStart);
    case Qt::ImAnchorPosition:
        // An anchor on another line cannot be expressed in this line, so the caret's place is
        // given, which reads as no selection.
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
    // The input method serves the widget with the focus, so a change in another one does not
    // concern it.
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void TMemoEditor::EndComposition() {
    if (FPreedit.isEmpty()) return;
    // Emptied before the commit, which can come back as an input method event; a further call then
    // returns at once.
    FPreedit.clear();
    FLayout.SetPreedit(-1, 0, {}, {});
    // What the input method was composing is taken as it stands, before the caret goes elsewhere.
    QGuiApplication::inputMethod()->commit();
}
