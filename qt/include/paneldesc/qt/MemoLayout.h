#pragma once
// The memo's lines laid out for the screen: one line at a time and only the lines that are asked for, so that a
// text of millions of lines costs the layout of what is shown and nothing per line beyond the lines' own starts.

#include "paneldesc/components/Strings.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <cstddef>
#include <memory>
#include <unordered_map>

// One row on the screen: a line, or with wrapping one of the pieces that a long line is broken into.
struct TMemoRow {
    int Line = 0;
    int Row = 0;
    bool operator==(const TMemoRow&) const = default;
    auto operator<=>(const TMemoRow&) const = default;
};

class TMemoLayout {
public:
    explicit TMemoLayout(const TStrings& lines) : FLines(lines) {}

    void SetFont(const QFont& font);
    // Lines wrap at this width in pixels; 0 keeps every line on one row.
    void SetWrapWidth(int width);
    int WrapWidth() const { return FWrapWidth; }
    // Text that an input method is composing, shown at position of line but not yet part of the text; line -1
    // for none. The formats count from the start of the line's text with the composition in it.
    void SetPreedit(int line, int position, const QString& text, const QList<QTextLayout::FormatRange>& formats);
    // The text changed: every layout is made anew when it is next asked for.
    void Forget();

    // The lines shown: the text's lines and the empty one after the last break, where the text goes on.
    int LineCount() const { return FLines.Count() + 1; }
    std::size_t LineStart(int line) const { return FLines.LineStart(line); }
    // The end of a line's characters, before its break.
    std::size_t LineEnd(int line) const;
    int LineAt(std::size_t position) const { return FLines.LineAt(position); }
    QString LineText(int line) const;

    // The line laid out, its rows one under the other from y 0 and x 0.
    QTextLayout& Layout(int line);
    int RowCount(int line) { return Layout(line).lineCount(); }
    qreal LineHeight(int line) { return Layout(line).boundingRect().height(); }
    qreal RowHeight(TMemoRow row) { return Layout(row.Line).lineAt(row.Row).height(); }
    qreal RowTop(TMemoRow row) { return Layout(row.Line).lineAt(row.Row).y(); }
    // The height of a row of the font, for what has not been laid out.
    qreal FontRowHeight() const;

    TMemoRow RowOf(std::size_t position);
    bool NextRow(TMemoRow& row);
    bool PreviousRow(TMemoRow& row);
    // Where position lies across its row, and the position nearest to x on a row.
    qreal XOf(std::size_t position);
    std::size_t PositionAt(TMemoRow row, qreal x);
    std::size_t RowStart(TMemoRow row);
    // The end of a row: where the caret stands at its end, before the space at which a wrapped row broke.
    std::size_t RowEnd(TMemoRow row);

    // The position a character or a word further or back, crossing from a line to the next at its end.
    std::size_t NextPosition(std::size_t position, QTextLayout::CursorMode mode);
    std::size_t PreviousPosition(std::size_t position, QTextLayout::CursorMode mode);

private:
    std::unique_ptr<QTextLayout> MakeLayout(int line) const;
    std::size_t Step(int line, int inLine, QTextLayout::CursorMode mode, bool forward);

    const TStrings& FLines;
    QFont FFont;
    int FWrapWidth = 0;
    int FPreeditLine = -1;
    int FPreeditPosition = 0;
    QString FPreeditText;
    QList<QTextLayout::FormatRange> FPreeditFormats;
    std::unordered_map<int, std::unique_ptr<QTextLayout>> FLayouts;
};
