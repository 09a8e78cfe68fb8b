/*
 * Keeps track of which part of the text is in view and paints it. The top of the view is FTopLine
 * and FTopRow, a row within a line, while the vertical scroll bar counts whole lines only; SetTop
 * and scrollContentsBy keep the two in step. Painting goes from the top line down to the bottom of
 * the view and notes the widest line it meets. That width feeds UpdateScrollBars, whose horizontal
 * range is otherwise an estimate.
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

// --- The view

int TMemoEditor::VisibleRows() const {
    // At least 1, so that a page move still goes somewhere in a very low view. A view 95 high with
    // rows of 20 gives 4.
    return std::max(1, static_cast<int>(viewport()->height() / FLayout.FontRowHeight()));
}

void TMemoEditor::ClampTop() {
    // Lines above the top may have gone, and rows of a wrapped top line with them.
    FTopLine = std::min(FTopLine, FLayout.LineCount() - 1);
    // The line has to be brought into range first, since its row count is asked for here.
    FTopRow = std::clamp(FTopRow, 0, FLayout.RowCount(FTopLine) - 1);
}

void TMemoEditor::SetTop(TMemoRow row) {
    // Set before the scroll bar moves: setValue leads to scrollContentsBy, which resets FTopRow to
    // 0 when the bar's value differs from FTopLine.
    FTopLine = row.Line;
    FTopRow = row.Row;
    QScrollBar* down = verticalScrollBar();
    // Without the wider range setValue would stop at the old maximum, and scrollContentsBy would
    // take that as the top line.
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
        // The bar knows lines only, so a move by the user starts at the first row of the line.
        FTopLine = verticalScrollBar()->value();
        FTopRow = 0;
    }
    FLeft = horizontalScrollBar()->value();
    viewport()->update();
}

// Finds the y of a row in the viewport by adding up heights from the top row. The result is false
// for a row above or below the view, and y may be used only when it is true; a row cut off at the
// bottom still counts as in view.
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
        // Adds rows upwards while they fit. In a view 100 high with rows of 20, the caret's row
        // and four more fill it, and a fifth would make 120. A caret row taller than the view
        // becomes the top row itself.
        qreal filled = FLayout.RowHeight(caret);
        while (FLayout.PreviousRow(row)) {
            filled += FLayout.RowHeight(row);
            // The first row of the text has the margin above it, which needs room too.
            if (filled + (row == TMemoRow{} ? Margin : 0) > height) break;
            top = row;
        }
        SetTop(top);
    }
    // Wrapped text has no horizontal range to scroll.
    if (FWraps) return;
    const int x = static_cast<int>(std::ceil(FLayout.XOf(FCaret)));
    // The last 1 is the width of the caret.
    const int across = viewport()->width() - 2 * Margin - 1;
    QScrollBar* bar = horizontalScrollBar();
    // The range may rest on an estimate that is too small for this line, and setValue would stop
    // at its end.
    if (x > bar->maximum() + across) bar->setMaximum(x - across);
    // Going left leaves a third of the width before the caret: x 300 with 240 across scrolls to
    // 220. Going right puts the caret at the right edge: x 500 scrolls to 260.
    if (x < FLeft)
        bar->setValue(std::max(0, x - across / 3));
    else if (x > FLeft + across)
        bar->setValue(x - across);
}

std::size_t TMemoEditor::LongestLine() {
    // The walk over the lines is long in a big text, so its result is kept for as long as
    // FLongestKnown is set.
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
    // Counts from the last line upwards and stops when the view is full, so a long text costs no
    // more than a short one. With 100 lines of which the last 10 fit, the range is 0 to 90.
    for (int line = FLayout.LineCount() - 1; line >= 0; --line) {
        y += FLayout.LineHeight(line);
        if (y > visible) break;
        ++fromBottom;
    }
    QScrollBar* down = verticalScrollBar();
    // FTopLine stays within the range, so that setting it does not shift the view. A last line too
    // tall to fit still counts as one and can be scrolled to the top.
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
    // The rectangle is empty when the caret's row is out of view.
    if (!RowY(row, y)) return {};
    const int line = FLayout.LineAt(FCaret);
    // The preedit sits in the layout at the caret: with the caret at 4 and the preedit's cursor at
    // 2, the place to measure is 6.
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
    // Nothing is left when the selection ends exactly at the start of this line.
    if (from >= to) return {};
    QTextLayout::FormatRange range;
    // The layout counts from the start of the line. For a line from 10 to 15 and a selection from
    // 12 to 30, the start is 2 and the length 4, the fourth being the break.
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
    // Lines are drawn whole, so when the view begins inside a wrapped line, that line starts above
    // the viewport.
    qreal y = TopOffset() - FLayout.RowTop(Top());
    const qreal bottom = viewport()->height();
    qreal widest = FWidestSeen;
    for (int line = FTopLine; line < FLayout.LineCount() && y < bottom; ++line) {
        QTextLayout& layout = FLayout.Layout(line);
        const qreal height = layout.boundingRect().height();
        const QPointF origin(Margin - FLeft, y);
        // A line above the area to repaint is not drawn, but its height still counts for the lines
        // after it.
        if (y + height > clip.top()) layout.draw(&painter, origin, SelectionFormats(line), clip);
        if (line == caretLine && FCaretShown && isEnabled() && (FPreedit.isEmpty() || FPreeditCursorShown)) {
            const int inLine = static_cast<int>(FCaret - FLayout.LineStart(line));
            layout.drawCursor(&painter, origin, inLine + (FPreedit.isEmpty() ? 0 : FPreeditCursor), 1);
        }
        if (!FWraps) widest = std::max(widest, layout.maximumWidth());
        y += height;
    }
    if (widest > FWidestSeen) {
        // Stored at once, so that the next paint of the same lines does not queue another update.
        FWidestSeen = widest;
        // The scroll range grows once the paint is done.
        QMetaObject::invokeMethod(
            this, [this] { UpdateScrollBars(); }, Qt::QueuedConnection);
    }
}
