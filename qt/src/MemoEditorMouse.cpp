/*
 * Handles the mouse, the context menu, the focus and the timers of the memo editor. A left press
 * sets FDragging and places the caret, and moves extend the selection through DragTo until the
 * release. While the pointer is outside the view, FAutoScroll repeats the last drag point, so the
 * selection keeps growing with the mouse at rest. FBlink is the other timer, and timerEvent tells
 * the two apart by their ids. Losing the focus stops both and ends the drag.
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

// One row is scrolled per tick, so about 20 rows a second.
constexpr int AutoScrollMs = 50;

} // namespace

// --- The mouse

std::size_t TMemoEditor::PositionAt(QPoint point) {
    // Walks down from the top row in view, so the cost depends on the view and not on the length
    // of the text. With the top row at 0 and rows 20 high, a y of 45 passes two rows and lands in
    // the third. A point above the view gives the top row, one below the text the last row.
    TMemoRow row = Top();
    qreal y = TopOffset();
    while (point.y() >= y + FLayout.RowHeight(row)) {
        y += FLayout.RowHeight(row);
        if (!FLayout.NextRow(row)) break;
    }
    // Undoes the shift of Margin - FLeft with which the lines are painted.
    return FLayout.PositionAt(row, point.x() - Margin + FLeft);
}

void TMemoEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The caret goes to the click first, so that the text is inserted there.
        MoveCaret(PositionAt(event->position().toPoint()), false);
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (!text.isEmpty()) InsertText(text);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // Comes before PositionAt, since a commit can change the text that the position is measured
    // in.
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
    // Kept for the timer, because a pointer resting outside the view sends no more move events.
    FDragPoint = point;
    const QRect view = viewport()->rect();
    if (!view.contains(point)) {
        // A running timer is left alone; starting it again at each move would keep putting off its
        // tick.
        if (!FAutoScroll.isActive()) FAutoScroll.start(AutoScrollMs, this);
    } else {
        FAutoScroll.stop();
    }
    // The caret goes no further than the edge of the view: in a view 200 high, a y of 250 becomes
    // 199. Scrolling beyond that is left to the timer.
    const QPoint inView(std::clamp(point.x(), 0, view.width() - 1), std::clamp(point.y(), 0, view.height() - 1));
    MoveCaret(PositionAt(inView), true);
}

void TMemoEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !FDragging) return;
    FDragging = false;
    FAutoScroll.stop();
    // On platforms with a separate selection clipboard it is filled once, at the end of the drag.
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
    // Grows both ways from the click, within the line. In "ab cd", position 4 gives 3 to 5;
    // position 2, just before the blank, still gives 0 to 2, because the character before it
    // belongs to a word.
    std::size_t from = at, to = at;
    while (from > lineStart && inWord(from - 1)) --from;
    while (to < lineStart + static_cast<std::size_t>(text.size()) && inWord(to)) ++to;
    // NextPosition takes a whole character even where it is made of several units. At the end of
    // the line there is none to take, and the selection stays empty.
    if (from == to && to < lineStart + static_cast<std::size_t>(text.size()))
        to = FLayout.NextPosition(at, QTextLayout::SkipCharacters);
    FDragging = false;
    SetSelection(from, to);
}

void TMemoEditor::contextMenuEvent(QContextMenuEvent* event) {
    // The entries and words of every plain text box of Qt.
    QMenu menu(this);
    auto add = [&](const char* text, bool enabled, auto action) {
        // Looked up under the context of Qt's own text control, so Qt's translations serve here
        // too.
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
    // Blocks until the menu closes, so the menu can live on the stack.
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
    // The caret starts its cycle visible, so it can be seen right after it was moved.
    FCaretShown = hasFocus();
    FBlink.stop();
    const int flash = QApplication::cursorFlashTime();
    // The flash time covers a whole cycle of on and off: 1000 gives a change every 500 ms. With 0
    // or less the caret stays on without blinking, and a time of 1 would halve to a timer of 0 ms.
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
        // After the scrolling the same point lies over other text, so the caret is moved again;
        // this also stops the timer once the point is inside the view.
        DragTo(FDragPoint);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TMemoEditor::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The width was measured in the old font and says nothing about the new one.
        FWidestSeen = 0;
        Relayout();
    } else if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) EndComposition();
        RestartBlink();
    }
}
