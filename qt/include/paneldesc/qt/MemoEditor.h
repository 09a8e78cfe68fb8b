#pragma once
// The memo's editor: a plain multi-line text box that shows and edits a TStrings where it lies. It draws the
// lines in view straight from the lines' text and changes that text in place, so that a text of a whole file
// costs its own units and its line starts, and a key press the move of what follows the caret at most.

#include "paneldesc/components/Strings.h"
#include "paneldesc/qt/MemoHistory.h"
#include "paneldesc/qt/MemoLayout.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TMemoEditor : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Space between the frame and the text, as in every plain text box of Qt.
    static constexpr int Margin = 4;

    TMemoEditor(TStrings& lines, QWidget* parent);

    // The lines changed from elsewhere: the editor shows them from their start, with nothing to undo.
    void LinesChanged();
    void SetWrapsLines(bool wraps);
    bool WrapsLines() const { return FWraps; }
    // The most code units that the text may grow to by typing and pasting.
    void SetMaxLength(std::size_t length) { FMaxLength = length; }

    // The lines shown: those of the text and the empty one after its last break.
    int LineCount() const { return FLayout.LineCount(); }
    int TopLine() const { return FTopLine; }
    std::size_t CaretPosition() const { return FCaret; }
    std::size_t AnchorPosition() const { return FAnchor; }
    // Selects from anchor to caret, both put on the nearest place where the caret may stand.
    void SetSelection(std::size_t anchor, std::size_t caret);
    bool HasSelection() const { return FCaret != FAnchor; }
    std::u16string_view SelectedText() const;
    // Where the caret is drawn, in the viewport; empty while it is out of view.
    QRect CaretRect();

    // As typed or pasted: replaces the selection; line breaks of any kind become CR LF.
    void InsertText(const QString& text);
    void SelectAll();
    void Copy();
    void Cut();
    void Paste();
    void DeleteSelection();
    void Undo();
    void Redo();
    bool CanUndo() const { return FHistory.CanUndo(); }
    bool CanRedo() const { return FHistory.CanRedo(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class TMove { Left, Right, WordLeft, WordRight, Up, Down, PageUp, PageDown, RowStart, RowEnd, Start, End };

    bool HandleCommandKey(const QKeyEvent& key);
    bool HandleMoveKey(const QKeyEvent& key);
    std::size_t Moved(TMove move);
    std::size_t RowsAway(int rows);
    void MoveCaret(std::size_t position, bool select);
    void DeleteBack(QTextLayout::CursorMode mode);
    void DeleteForward(QTextLayout::CursorMode mode);
    // The one way the text changes: units [start, start + length) become text.
    void Edit(std::size_t start, std::size_t length, std::u16string_view text, TMemoEditKind kind);
    void ApplyFromHistory(const TMemoEdit& edit, bool undo);
    void TextChangedHere(std::size_t start, std::size_t end);
    std::size_t SelectionStart() const { return std::min(FCaret, FAnchor); }
    std::size_t SelectionEnd() const { return std::max(FCaret, FAnchor); }
    std::size_t Snapped(std::size_t position) const;

    // The view: which row is at the top, how far the text is scrolled across, what the scroll bars offer.
    TMemoRow Top() const { return {FTopLine, FTopRow}; }
    qreal TopOffset() const { return FTopLine == 0 && FTopRow == 0 ? Margin : 0; }
    void SetTop(TMemoRow row);
    void ClampTop();
    void ScrollRows(int rows);
    void EnsureCaretVisible();
    void UpdateScrollBars();
    int VisibleRows() const;
    void Relayout();
    std::size_t LongestLine();
    std::size_t PositionAt(QPoint point);
    // The top of a row in the viewport, if it is in view.
    bool RowY(TMemoRow row, qreal& y);
    void DragTo(QPoint point);

    void RestartBlink();
    void ChangedForInputMethod();
    void EndComposition();
    QList<QTextLayout::FormatRange> SelectionFormats(int line) const;
    QPalette::ColorGroup Group() const;

    TStrings& FLines;
    mutable TMemoLayout FLayout;
    TMemoHistory FHistory;
    std::uint64_t FShownRevision;
    std::size_t FCaret = 0, FAnchor = 0;
    // Where up and down aim across the rows, kept while the caret goes from row to row.
    qreal FGoalX = -1;
    int FTopLine = 0, FTopRow = 0, FLeft = 0;
    bool FWraps = true;
    bool FEditing = false;
    std::size_t FMaxLength = ~std::size_t{0};
    std::size_t FLongest = 0;
    bool FLongestKnown = false;
    qreal FWidestSeen = 0;
    bool FCaretShown = false;
    bool FDragging = false;
    QPoint FDragPoint;
    QBasicTimer FBlink, FAutoScroll;
    QString FPreedit;
    int FPreeditCursor = 0;
    bool FPreeditCursorShown = true;
};
