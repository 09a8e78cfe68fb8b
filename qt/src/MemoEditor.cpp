/*
 * Edits the text of a TStrings in place, with the caret and the selection's anchor held as offsets
 * in UTF-16 units. Insertions and deletions go through Edit, which replaces a range and records
 * it; Undo and Redo replay such records through ApplyFromHistory. Both end in TextChangedHere,
 * which renews the layout, the scroll bars and the view. A change made by other code arrives at
 * LinesChanged, which starts afresh with the caret at the top and an empty history. FEditing and
 * the revision number tell the two kinds of change apart.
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
    // While the editor itself replaces text, Edit or ApplyFromHistory sets the caret and history,
    // and a reset here would destroy both. An equal revision means that the text is already the
    // one shown.
    if (FEditing || FLines.Revision() == FShownRevision) return;
    FShownRevision = FLines.Revision();
    EndComposition();
    // The recorded edits hold offsets into the old text and cannot be applied to the new one.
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
    // Width 0 stands for no wrapping, so a viewport narrower than its two margins still gets a
    // width of 1 while wrapping is on.
    FLayout.SetWrapWidth(FWraps ? std::max(1, viewport()->width() - 2 * Margin) : 0);
    ClampTop();
    UpdateScrollBars();
    EnsureCaretVisible();
    viewport()->update();
}

// --- The selection and the caret

std::size_t TMemoEditor::Snapped(std::size_t position) const {
    const std::u16string_view text = FLines.Text();
    // A position past the end becomes the end. In "a", CR, LF, "b" position 2 lies inside the
    // break and becomes 1.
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
    // The anchor is already in place, and passing true keeps MoveCaret from overwriting it.
    MoveCaret(Snapped(caret), true);
}

// The result is a view into the lines' text, to be used or copied before the text changes.
std::u16string_view TMemoEditor::SelectedText() const {
    return FLines.Text().substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TMemoEditor::MoveCaret(std::size_t position, bool select) {
    FCaret = position;
    if (!select) FAnchor = position;
    // Moving the caret ends the history's current run. Edit sets FCaret directly instead of coming
    // through here, so an edit by itself does not end the run.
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
    // The order matters: CR LF pairs are reduced to LF first, or a pair would turn into two
    // breaks. Then lone CRs become LF, and at last each LF becomes CR LF.
    units.replace(QStringLiteral("\r\n"), "\n").replace('\r', '\n').replace('\n', QStringLiteral("\r\n"));
    // The selection is about to be replaced, so its length counts as free. With a limit of 10 and
    // 8 units, 3 of them selected, 5 are kept and 5 fit. A text already over the limit leaves room
    // 0, not a wrapped unsigned number.
    const std::size_t kept = FLines.Text().size() - (SelectionEnd() - SelectionStart());
    const std::size_t room = FMaxLength > kept ? FMaxLength - kept : 0;
    if (static_cast<std::size_t>(units.size()) > room) {
        // What does not fit is cut off, never in the middle of a break or of a surrogate pair.
        auto cut = static_cast<qsizetype>(room);
        if (cut > 0 && (units[cut - 1] == '\r' || units[cut - 1].isHighSurrogate())) --cut;
        units.truncate(cut);
    }
    // With a selection the edit goes ahead even when nothing is left to insert, and just removes
    // the selected text.
    if (units.isEmpty() && !HasSelection()) return;
    // Two units allow for one surrogate pair or one CR LF break, which count as a single typed
    // character.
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
        // With the caret just after a CR LF at 3, position 2 snaps back to 1, so both units are
        // removed.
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

// Replaces a range and, if the history can take it, records both texts and both caret places. The
// removed text and the old caret have to be saved before the replacement overwrites them. When
// Replace throws, the caret and the history stay as they were.
void TMemoEditor::Edit(std::size_t start, std::size_t length, std::u16string_view text, TMemoEditKind kind) {
    const std::size_t sizeBefore = FLines.Text().size();
    const bool recorded = FHistory.Fits(length + text.size());
    TMemoEdit edit{start, {}, {}, FCaret, FAnchor, 0};
    if (recorded) edit.Removed = FLines.Text().substr(start, length);
    std::size_t taken = 0;
    // Makes LinesChanged ignore the notice of this very change. It is reset on an exception too,
    // or later changes from outside would be ignored as well.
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
        // Read back from the lines instead of taken from the argument, so that undo also removes a
        // break which the lines added themselves.
        edit.Inserted = FLines.Text().substr(start, changedEnd - start);
        edit.CaretAfter = FCaret;
        // An edit that leaves the text as it was makes no undo step.
        if (edit.Inserted != edit.Removed) FHistory.Record(std::move(edit), kind);
    } else {
        // The older steps hold offsets that assume this change never happened, so they cannot
        // outlive a change that is not recorded.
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

// Undo puts Removed where Inserted stands, and redo does the reverse. If "ab" replaced "x" at 5,
// undo replaces 2 units at 5 by 1. This relies on the steps being applied strictly in order, so
// that the text at Start is the expected one.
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
    // Undo brings back the selection that the edit replaced, while redo leaves only a caret.
    FAnchor = undo ? edit.AnchorBefore : edit.CaretAfter;
    TextChangedHere(edit.Start, edit.Start + now.size());
}

void TMemoEditor::TextChangedHere(std::size_t start, std::size_t end) {
    // The new revision counts as shown, so a later LinesChanged does not take this edit for one
    // from outside.
    FShownRevision = FLines.Revision();
    FLayout.Forget();
    ClampTop();
    // Only the lines touched are compared with the known longest length, which spares measuring
    // the whole text after each edit.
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
    // Without a selection the clipboard keeps what it holds.
    if (HasSelection()) QGuiApplication::clipboard()->setText(ClipboardText(SelectedText()));
}

void TMemoEditor::Cut() {
    if (!HasSelection()) return;
    // Copying comes first, since the deletion removes the text that SelectedText looks at.
    Copy();
    DeleteSelection();
}

void TMemoEditor::Paste() {
    const QString text = QGuiApplication::clipboard()->text();
    // Empty text, as from a clipboard that holds only a picture, has to stop here: InsertText
    // would delete the selection for it.
    if (!text.isEmpty()) InsertText(text);
}
