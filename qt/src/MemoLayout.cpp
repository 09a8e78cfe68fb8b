/*
 * Turns positions in the memo's text into rows and x coordinates and back, laying out one line of
 * text at a time. Layout builds a line's QTextLayout on first request and keeps it in FLayouts,
 * where the row and cursor methods find it. SetFont and SetWrapWidth drop all kept layouts,
 * SetPreedit just those of the lines it touches. Composed text is absent from FLines but present
 * in its line's layout, so RowOf, XOf and PositionAt shift by its length beyond the place where it
 * stands.
 */
#include "paneldesc/qt/MemoLayout.h"

#include <QFontMetricsF>
#include <QTextOption>

#include <climits>

namespace {

// A memo that holds a whole file shows a few dozen lines of it; more layouts than this are not kept.
constexpr std::size_t KeptLayouts = 512;

} // namespace

void TMemoLayout::SetFont(const QFont& font) {
    if (font == FFont) return;
    FFont = font;
    Forget();
}

// Zero means no wrapping, so a negative width becomes 1 and not 0: -5 still wraps, as narrowly as
// possible.
void TMemoLayout::SetWrapWidth(int width) {
    width = width < 1 && width != 0 ? 1 : width;
    if (width == FWrapWidth) return;
    FWrapWidth = width;
    Forget();
}

void TMemoLayout::SetPreedit(int line, int position, const QString& text,
                             const QList<QTextLayout::FormatRange>& formats) {
    // Both the line that had the composition and the one that gets it need a new layout, so the
    // old line is erased before FPreeditLine changes and the new one after. Empty text ends the
    // composition and sets the line to -1, which matches no line.
    if (FPreeditLine >= 0) FLayouts.erase(FPreeditLine);
    FPreeditLine = text.isEmpty() ? -1 : line;
    FPreeditPosition = position;
    FPreeditText = text;
    FPreeditFormats = formats;
    if (FPreeditLine >= 0) FLayouts.erase(FPreeditLine);
}

void TMemoLayout::Forget() { FLayouts.clear(); }

std::size_t TMemoLayout::LineEnd(int line) const {
    // Every line of the text ends with CR LF; the empty line after them has no break.
    return line + 1 < LineCount() ? FLines.LineStart(line + 1) - 2 : FLines.Text().size();
}

QString TMemoLayout::LineText(int line) const {
    const std::size_t start = LineStart(line);
    const std::u16string_view units = FLines.Text().substr(start, LineEnd(line) - start);
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

// The reference lasts until the layout is dropped, and a request for another line can do that by
// emptying a full cache. Use it before asking for the next line.
QTextLayout& TMemoLayout::Layout(int line) {
    auto found = FLayouts.find(line);
    if (found != FLayouts.end()) return *found->second;
    if (FLayouts.size() >= KeptLayouts) FLayouts.clear();
    return *FLayouts.emplace(line, MakeLayout(line)).first->second;
}

std::unique_ptr<QTextLayout> TMemoLayout::MakeLayout(int line) const {
    auto layout = std::make_unique<QTextLayout>(LineText(line), FFont);
    QTextOption option;
    option.setWrapMode(FWrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout->setTextOption(option);
    // Keeps the shaping data after endLayout, so that later cursor queries on a kept layout need
    // not shape the text again.
    layout->setCacheEnabled(true);
    if (line == FPreeditLine) {
        layout->setPreeditArea(FPreeditPosition, FPreeditText);
        layout->setFormats(FPreeditFormats);
    }
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLeadingIncluded(true);
        // An unwrapped row gets a huge width, so that the width does not limit it.
        row.setLineWidth(FWrapWidth > 0 ? FWrapWidth : INT_MAX / 4);
        row.setPosition(QPointF(0, y));
        y += row.height();
    }
    layout->endLayout();
    return layout;
}

qreal TMemoLayout::FontRowHeight() const { return QFontMetricsF(FFont).lineSpacing(); }

TMemoRow TMemoLayout::RowOf(std::size_t position) {
    const int line = LineAt(position);
    auto inLine = static_cast<int>(position - LineStart(line));
    // A position at the composition's start stays in front of it; later ones move past it. With 2
    // composed units at 3, position 3 stays 3 and 4 becomes 6.
    if (line == FPreeditLine && inLine > FPreeditPosition) inLine += static_cast<int>(FPreeditText.size());
    const QTextLine row = Layout(line).lineForTextPosition(inLine);
    return {line, row.isValid() ? row.lineNumber() : 0};
}

// Steps within the line first, then to row 0 of the next line. At the last row it returns false
// and leaves row as it was; PreviousRow does the same at the first.
bool TMemoLayout::NextRow(TMemoRow& row) {
    if (row.Row + 1 < RowCount(row.Line)) {
        ++row.Row;
        return true;
    }
    if (row.Line + 1 >= LineCount()) return false;
    row = {row.Line + 1, 0};
    return true;
}

bool TMemoLayout::PreviousRow(TMemoRow& row) {
    if (row.Row > 0) {
        --row.Row;
        return true;
    }
    if (row.Line == 0) return false;
    row.Line -= 1;
    row.Row = RowCount(row.Line) - 1;
    return true;
}

qreal TMemoLayout::XOf(std::size_t position) {
    const int line = LineAt(position);
    auto inLine = static_cast<int>(position - LineStart(line));
    if (line == FPreeditLine && inLine > FPreeditPosition) inLine += static_cast<int>(FPreeditText.size());
    const QTextLine row = Layout(line).lineForTextPosition(inLine);
    return row.isValid() ? row.cursorToX(inLine) : 0;
}

std::size_t TMemoLayout::PositionAt(TMemoRow row, qreal x) {
    const QTextLine textRow = Layout(row.Line).lineAt(row.Row);
    int inLine = textRow.isValid() ? textRow.xToCursor(x) : 0;
    // Undoes the shift of RowOf, and a hit inside the composition falls back to its start. With 2
    // units at 3, cursor 4 gives max(3, 2) = 3 and cursor 7 gives 5.
    if (row.Line == FPreeditLine && inLine > FPreeditPosition)
        inLine = std::max(FPreeditPosition, inLine - static_cast<int>(FPreeditText.size()));
    return LineStart(row.Line) + static_cast<std::size_t>(inLine);
}

std::size_t TMemoLayout::RowStart(TMemoRow row) {
    const QTextLine textRow = Layout(row.Line).lineAt(row.Row);
    return LineStart(row.Line) + static_cast<std::size_t>(textRow.isValid() ? textRow.textStart() : 0);
}

std::size_t TMemoLayout::RowEnd(TMemoRow row) {
    if (row.Row + 1 >= RowCount(row.Line)) return LineEnd(row.Line);
    const QTextLine textRow = Layout(row.Line).lineAt(row.Row);
    // The position after a wrapped row's last unit already belongs to the next row, so the end is
    // one unit earlier: a row starting at 10 with length 8 ends at 17, as 18 starts the next one.
    return LineStart(row.Line) + static_cast<std::size_t>(textRow.textStart() + textRow.textLength() - 1);
}

std::size_t TMemoLayout::NextPosition(std::size_t position, QTextLayout::CursorMode mode) {
    const int line = LineAt(position);
    // Crosses CR LF in one step, from 10 to 12 when the line ends at 10. At the end of the text
    // the position comes back unchanged.
    if (position >= LineEnd(line)) return line + 1 < LineCount() ? LineStart(line + 1) : position;
    return LineStart(line) + Step(line, static_cast<int>(position - LineStart(line)), mode, true);
}

std::size_t TMemoLayout::PreviousPosition(std::size_t position, QTextLayout::CursorMode mode) {
    const int line = LineAt(position);
    if (position <= LineStart(line)) return line > 0 ? LineEnd(line - 1) : position;
    return LineStart(line) + Step(line, static_cast<int>(position - LineStart(line)), mode, false);
}

std::size_t TMemoLayout::Step(int line, int inLine, QTextLayout::CursorMode mode, bool forward) {
    if (line != FPreeditLine) {
        const QTextLayout& layout = Layout(line);
        return static_cast<std::size_t>(forward ? layout.nextCursorPosition(inLine, mode)
                                                : layout.previousCursorPosition(inLine, mode));
    }
    // The composition is never stepped into, so the line is taken as the text has it.
    QTextLayout plain(LineText(line), FFont);
    return static_cast<std::size_t>(forward ? plain.nextCursorPosition(inLine, mode)
                                            : plain.previousCursorPosition(inLine, mode));
}
