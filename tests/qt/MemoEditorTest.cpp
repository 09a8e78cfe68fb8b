// The memo's editor as a person uses it: the caret's keys, typing and deleting, the clipboard, undo, the mouse,
// an input method, wrapping and scrolling; and in the window, following the memo and leaving it with Tab.
#include "qt/WindowFixture.h"

#include "paneldesc/qt/MemoEditor.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QScrollBar>

#include <memory>
#include <string>

namespace {

QFont MemoFont() { return FontOfHeight(MemoFontFamily(), 13); }

// A key, with its modifiers, as the tables press it.
struct TKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

// An editor of its own lines in a window of its own, as the memo's peer is one of the memo's lines.
class TMemoEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Passes changes of the lines on to the editor, so that the text set by Show reaches it.
        // The null check covers a change made while there is no editor.
        Lines.OnChange = [this] {
            if (Editor) Editor->LinesChanged();
        };
        Editor = std::make_unique<TMemoEditor>(Lines, nullptr);
        Editor->setFont(MemoFont());
        // With both bars always shown, the viewport keeps its size however long the text gets,
        // which keeps points and wrapping widths the same from one check to the next.
        Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Editor->SetWrapsLines(false);
        Editor->resize(284, 217);
        Editor->show();
        Editor->activateWindow();
        // Keys and the caret depend on the focus, and a widget has the focus only in an active
        // window, so the test waits for that before it asks for the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Editor.get()));
        Editor->setFocus();
    }
    void TearDown() override { Editor.reset(); }

    // Positions count UTF-16 units from the start of the text, with a line break as two. They
    // refer to the new text, so it has to be in place before the selection is set.
    void Show(std::u16string_view text, std::size_t anchor = 0, std::size_t caret = 0) {
        Lines.SetText(std::u16string(text));
        Editor->SetSelection(anchor, caret);
    }
    void Press(TKey key) { QTest::keyClick(Editor.get(), key.Key, key.Modifiers); }
    void Type(const char* text) { QTest::keyClicks(Editor.get(), text); }
    // The middle of the character at column of row in the viewport, as the editor's font draws it.
    static QPoint PointAt(int row, const QString& before) {
        // The argument before is the text to the left of the wanted character; its width plus 2
        // pixels lands just inside that character, so a click there puts the caret in front of it.
        // Half a row is added to stay clear of the row's edges. The point is right only while the
        // view is not scrolled.
        const QFontMetricsF metrics(MemoFont());
        return QPoint(TMemoEditor::Margin + static_cast<int>(metrics.horizontalAdvance(before)) + 2,
                      TMemoEditor::Margin + static_cast<int>(metrics.lineSpacing() * (row + 0.5)));
    }
    std::u16string Text() const { return std::u16string(Lines.Text()); }
    // What an input method asks of the focused widget.
    QVariant Query(Qt::InputMethodQuery query) const {
        // The call goes through QWidget, where inputMethodQuery is public; being virtual, it still
        // ends in the editor's own answer.
        return static_cast<QWidget*>(Editor.get())->inputMethodQuery(query);
    }

    // Declared before Editor, which works on these lines: members are destroyed in reverse order,
    // so the lines outlive it even without TearDown.
    TStrings Lines;
    std::unique_ptr<TMemoEditor> Editor;
};

} // namespace

TEST_F(TMemoEditorTest, KeysMoveTheCaretAndShiftSelects) {
    // The lines start at 0, 9 and 13, and the empty line after the last break is at 18, the length
    // of the text. The emoji takes two units, 13 and 14, so 14 is a place where the caret must
    // never stop.
    const std::u16string text = u"abc def\r\nxy\r\n\U0001F600z\r\n";
    struct Case {
        const char* name;
        std::size_t anchor, caret;
        TKey key;
        std::size_t expectedAnchor, expectedCaret;
    };
    // Down from 6 is at column 6, but "xy" has only two letters, so the caret ends at 9 + 2 = 11.
    // Page Up from 11 keeps column 2 and arrives at 2. A plain Left or Right with a selection
    // moves to its edge and no further: from 2 to 5, Left gives 2.
    const Case cases[] = {
        {"Right", 0, 0, {Qt::Key_Right}, 1, 1},
        {"Right over a line break", 7, 7, {Qt::Key_Right}, 9, 9},
        {"Left over a line break", 9, 9, {Qt::Key_Left}, 7, 7},
        {"Right over a surrogate pair", 13, 13, {Qt::Key_Right}, 15, 15},
        {"Left at the start stays", 0, 0, {Qt::Key_Left}, 0, 0},
        {"Right at the end stays", 18, 18, {Qt::Key_Right}, 18, 18},
        {"End of the line", 1, 1, {Qt::Key_End}, 7, 7},
        {"Home of the line", 11, 11, {Qt::Key_Home}, 9, 9},
        {"Ctrl+End to the empty line after the last", 1, 1, {Qt::Key_End, Qt::ControlModifier}, 18, 18},
        {"Ctrl+Home", 16, 16, {Qt::Key_Home, Qt::ControlModifier}, 0, 0},
        {"Ctrl+Right to the next word", 0, 0, {Qt::Key_Right, Qt::ControlModifier}, 4, 4},
        {"Ctrl+Right at the end of a line", 7, 7, {Qt::Key_Right, Qt::ControlModifier}, 9, 9},
        {"Ctrl+Left to the word's start", 6, 6, {Qt::Key_Left, Qt::ControlModifier}, 4, 4},
        {"Ctrl+Left at the start of a line", 9, 9, {Qt::Key_Left, Qt::ControlModifier}, 7, 7},
        {"Down keeps the column", 1, 1, {Qt::Key_Down}, 10, 10},
        {"Down to a shorter line ends there", 6, 6, {Qt::Key_Down}, 11, 11},
        {"Up keeps the column", 10, 10, {Qt::Key_Up}, 1, 1},
        {"Up on the first line stays", 2, 2, {Qt::Key_Up}, 2, 2},
        {"Down on the last line stays", 18, 18, {Qt::Key_Down}, 18, 18},
        {"Page Down to the end", 0, 0, {Qt::Key_PageDown}, 18, 18},
        {"Page Up to the first line keeps the column", 11, 11, {Qt::Key_PageUp}, 2, 2},
        {"Shift+Right selects", 0, 0, {Qt::Key_Right, Qt::ShiftModifier}, 0, 1},
        {"Shift+Down selects a line", 2, 2, {Qt::Key_Down, Qt::ShiftModifier}, 2, 11},
        {"Shift+End selects to the end of the line", 4, 4, {Qt::Key_End, Qt::ShiftModifier}, 4, 7},
        {"Ctrl+Shift+End selects to the end", 9, 9, {Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier}, 9, 18},
        {"Left ends a selection at its start", 2, 5, {Qt::Key_Left}, 2, 2},
        {"Right ends a selection at its end", 5, 2, {Qt::Key_Right}, 5, 5},
        {"Ctrl+A selects everything", 3, 3, {Qt::Key_A, Qt::ControlModifier}, 0, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(text, c.anchor, c.caret);
        Press(c.key);
        EXPECT_EQ(Editor->AnchorPosition(), c.expectedAnchor);
        EXPECT_EQ(Editor->CaretPosition(), c.expectedCaret);
        // Moving and selecting must leave the text as it was.
        EXPECT_EQ(Text(), text);
    }
}

TEST_F(TMemoEditorTest, TypingAndDeletingChangeTheLinesInPlace) {
    struct Case {
        const char* name;
        std::u16string before;
        std::size_t anchor, caret;
        std::vector<TKey> keys;
        std::u16string after;
        std::size_t caretAfter;
    };
    // In "abcd\r\nef\r\n" the selection from 1 to 7 covers "bcd", the break and "e", so typing x
    // leaves "axf" with the caret at 2. Position 4 in "ab\r\n" is the empty last line: a letter
    // typed there becomes a line with a break of its own, and the caret stands at 5, before that
    // break.
    const Case cases[] = {
        {"a letter in a line", u"ab\r\n", 1, 1, {{Qt::Key_X}}, u"axb\r\n", 2},
        {"Return breaks the line", u"abcd\r\n", 2, 2, {{Qt::Key_Return}}, u"ab\r\ncd\r\n", 4},
        {"Enter of the keypad too", u"abcd\r\n", 2, 2, {{Qt::Key_Enter, Qt::KeypadModifier}}, u"ab\r\ncd\r\n", 4},
        {"typing on the empty last line makes a line", u"ab\r\n", 4, 4, {{Qt::Key_X}}, u"ab\r\nx\r\n", 5},
        {"typing into nothing", u"", 0, 0, {{Qt::Key_X}}, u"x\r\n", 1},
        {"Backspace", u"abc\r\n", 2, 2, {{Qt::Key_Backspace}}, u"ac\r\n", 1},
        {"Backspace joins two lines", u"ab\r\ncd\r\n", 4, 4, {{Qt::Key_Backspace}}, u"abcd\r\n", 2},
        {"Backspace at the start does nothing", u"ab\r\n", 0, 0, {{Qt::Key_Backspace}}, u"ab\r\n", 0},
        {"Backspace takes a surrogate pair whole", u"a\U0001F600\r\n", 3, 3, {{Qt::Key_Backspace}}, u"a\r\n", 1},
        {"Delete", u"abc\r\n", 1, 1, {{Qt::Key_Delete}}, u"ac\r\n", 1},
        {"Delete joins two lines", u"ab\r\ncd\r\n", 2, 2, {{Qt::Key_Delete}}, u"abcd\r\n", 2},
        {"Delete at the end does nothing", u"ab\r\n", 4, 4, {{Qt::Key_Delete}}, u"ab\r\n", 4},
        {"typing replaces the selection", u"abcd\r\nef\r\n", 1, 7, {{Qt::Key_X}}, u"axf\r\n", 2},
        {"Backspace deletes the selection", u"abcd\r\n", 1, 3, {{Qt::Key_Backspace}}, u"ad\r\n", 1},
        {"Ctrl+Backspace deletes the word before",
         u"abc def\r\n",
         7,
         7,
         {{Qt::Key_Backspace, Qt::ControlModifier}},
         u"abc \r\n",
         4},
        {"Ctrl+Delete deletes the word after",
         u"abc def\r\n",
         0,
         0,
         {{Qt::Key_Delete, Qt::ControlModifier}},
         u"def\r\n",
         0},
        {"Tab never enters the text",
         u"ab\r\n",
         1,
         1,
         {{Qt::Key_Tab}, {Qt::Key_Tab, Qt::ControlModifier}},
         u"ab\r\n",
         1},
        {"Escape never enters the text", u"ab\r\n", 1, 1, {{Qt::Key_Escape}}, u"ab\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.before, c.anchor, c.caret);
        // A Tab of an earlier case may have moved the focus, so each case takes it back.
        Editor->setFocus();
        for (const TKey& key : c.keys) Press(key);
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(Editor->CaretPosition(), c.caretAfter);
        EXPECT_FALSE(Editor->HasSelection());
        // The editor also counts the empty line after the last break: "ab\r\n" is one line in
        // Lines and two in the editor, and an empty text is none and one.
        EXPECT_EQ(Editor->LineCount(), Lines.Count() + 1);
    }
}

TEST_F(TMemoEditorTest, TheClipboardTakesAndGivesTheTextWithItsLineBreaks) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // From 1 to 5 the selection holds "b", the two units of the break and "c".
    Show(u"ab\r\ncd\r\n", 1, 5);
    Press({Qt::Key_C, Qt::ControlModifier});
    EXPECT_EQ(clipboard->text(), "b\nc");
    Press({Qt::Key_X, Qt::ControlModifier});
    EXPECT_EQ(Text(), u"ad\r\n");
    EXPECT_EQ(clipboard->text(), "b\nc");
    // The pasted text has a bare \n and a bare \r, and each must become a full \r\n. The caret
    // goes from 1 to 8, because "1\r\n2\r\n3" is seven units long.
    clipboard->setText("1\n2\r3");
    Press({Qt::Key_V, Qt::ControlModifier});
    EXPECT_EQ(Text(), u"a1\r\n2\r\n3d\r\n");
    EXPECT_EQ(Editor->CaretPosition(), 8u);
    // Nothing selected, nothing copied.
    Press({Qt::Key_C, Qt::ControlModifier});
    // A copy without a selection must not empty the clipboard, so the text set above is still
    // there.
    EXPECT_EQ(clipboard->text(), "1\n2\r3");
}

TEST_F(TMemoEditorTest, UndoTakesBackAWordOrACommandAtATimeAndRedoMakesItAgain) {
    Show(u"ab\r\n", 2, 2);
    Type(" one two");
    Press({Qt::Key_Backspace});
    Press({Qt::Key_Backspace});
    EXPECT_EQ(Text(), u"ab one t\r\n");
    // The two Backspaces are taken back in one step. The typing then goes word by word, each space
    // closing the group it ends: first "two", then "one ", then the leading space.
    const std::u16string steps[] = {u"ab one two\r\n", u"ab one \r\n", u"ab \r\n", u"ab\r\n"};
    for (const auto& step : steps) {
        Press({Qt::Key_Z, Qt::ControlModifier});
        EXPECT_EQ(Text(), step);
    }
    // Only the four steps could be undone; the text set by Show is not one of them.
    EXPECT_FALSE(Editor->CanUndo());
    // Ctrl+Y and Ctrl+Shift+Z both redo, each one step forward along the same list.
    Press({Qt::Key_Y, Qt::ControlModifier});
    EXPECT_EQ(Text(), u"ab \r\n");
    Press({Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier});
    EXPECT_EQ(Text(), u"ab one \r\n");
    // A change after an undo ends what there was to redo.
    Type("x");
    EXPECT_FALSE(Editor->CanRedo());
    // Typing on the empty last line, taken back, leaves no line behind.
    Show(u"ab\r\n", 4, 4);
    Type("z");
    Press({Qt::Key_Z, Qt::ControlModifier});
    EXPECT_EQ(Text(), u"ab\r\n");
    EXPECT_EQ(Editor->CaretPosition(), 4u);
    // A change of the lines from the program leaves nothing to undo.
    Type("z");
    Lines.SetText(u"new\r\n");
    EXPECT_FALSE(Editor->CanUndo());
}

TEST_F(TMemoEditorTest, TheMousePlacesTheCaretAndSelects) {
    Show(u"abc def\r\nxyz\r\n");
    QWidget* view = Editor->viewport();
    // The second line starts at 9 and the click falls behind its first letter, hence 10.
    QTest::mouseClick(view, Qt::LeftButton, {}, PointAt(1, "x"));
    EXPECT_EQ(Editor->CaretPosition(), 10u);
    EXPECT_FALSE(Editor->HasSelection());
    // Shift keeps the anchor at 10 and moves only the caret, so the anchor may well stand after
    // the caret.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, PointAt(0, "ab"));
    EXPECT_EQ(Editor->AnchorPosition(), 10u);
    EXPECT_EQ(Editor->CaretPosition(), 2u);
    // The drag starts behind "a" at 1 and ends behind "xy" at 11, so the selection runs across the
    // line break.
    QTest::mousePress(view, Qt::LeftButton, {}, PointAt(0, "a"));
    QTest::mouseMove(view, PointAt(1, "xy"));
    QTest::mouseRelease(view, Qt::LeftButton, {}, PointAt(1, "xy"));
    EXPECT_EQ(Editor->SelectedText(), u"bc def\r\nxy");
    // The point lies inside "def", not at its start, so the word has to be found in both
    // directions.
    QTest::mouseDClick(view, Qt::LeftButton, {}, PointAt(0, "abc d"));
    EXPECT_EQ(Editor->SelectedText(), u"def");
    // Below the last line is the empty line after it.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 200));
    EXPECT_EQ(Editor->CaretPosition(), 14u);
}

TEST_F(TMemoEditorTest, AnInputMethodComposesAtTheCaretAndCommitsIntoTheText) {
    Show(u"ab\r\ncd\r\n", 5, 5);
    // The cursor attribute puts the composition's own caret behind its second character; the
    // length of 1 makes it visible.
    QInputMethodEvent composing(QStringLiteral("にほ"), {{QInputMethodEvent::Cursor, 2, 1, {}}});
    QApplication::sendEvent(Editor.get(), &composing);
    // The composition is shown, not yet in the text.
    EXPECT_EQ(Text(), u"ab\r\ncd\r\n");
    const QRect composingCaret = Editor->CaretRect();
    QInputMethodEvent committing;
    committing.setCommitString(QStringLiteral("日本"));
    QApplication::sendEvent(Editor.get(), &committing);
    EXPECT_EQ(Text(), u"ab\r\nc日本d\r\n");
    EXPECT_EQ(Editor->CaretPosition(), 7u);
    // Both the composed and the committed text are two full-width characters, so the caret must be
    // drawn at the same place before and after the commit.
    EXPECT_EQ(Editor->CaretRect().left(), composingCaret.left());
    // The input method is told of the caret's line alone, without its break, and the cursor
    // position counts within that line: 7 - 4 = 3.
    EXPECT_EQ(Query(Qt::ImSurroundingText).toString(), "c日本d");
    EXPECT_EQ(Query(Qt::ImCursorPosition).toInt(), 3);
    EXPECT_TRUE(Query(Qt::ImEnabled).toBool());
    const QRect caret = Query(Qt::ImCursorRectangle).toRect();
    // CaretRect counts from the viewport's corner, but the input method wants the editor's
    // coordinates, hence the shift by the viewport's position.
    EXPECT_EQ(caret, Editor->CaretRect().translated(Editor->viewport()->pos()));
    // A commit that replaces what stands before the caret.
    QInputMethodEvent replacing;
    // The start counts from the caret and the length from that start: -2 and 2 take the two
    // characters just committed, and the new one takes their place.
    replacing.setCommitString(QStringLiteral("二"), -2, 2);
    QApplication::sendEvent(Editor.get(), &replacing);
    EXPECT_EQ(Text(), u"ab\r\nc二d\r\n");
}

TEST_F(TMemoEditorTest, ScrollingFollowsTheCaretDownAndAcross) {
    std::u16string text;
    // A thousand short lines make the text far taller than the view, and the line of 300 letters
    // after them makes it wider.
    for (int i = 0; i < 1000; ++i) text += u"line " + std::u16string(1, u'0' + i % 10) + u"\r\n";
    text += std::u16string(300, u'w') + u"\r\n";
    Show(text);
    Press({Qt::Key_End, Qt::ControlModifier});
    EXPECT_GT(Editor->TopLine(), 980);
    EXPECT_TRUE(Editor->viewport()->rect().contains(Editor->CaretRect()));
    EXPECT_EQ(Editor->verticalScrollBar()->value(), Editor->TopLine());
    // Up goes from the empty last line to the long one, and End then forces the view to scroll
    // sideways.
    Press({Qt::Key_Up});
    Press({Qt::Key_End});
    EXPECT_GT(Editor->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(Editor->viewport()->rect().contains(Editor->CaretRect()));
    Press({Qt::Key_Home, Qt::ControlModifier});
    EXPECT_EQ(Editor->TopLine(), 0);
    EXPECT_EQ(Editor->horizontalScrollBar()->value(), 0);
    // The scroll bar moves the view and leaves the caret.
    Editor->verticalScrollBar()->setValue(500);
    EXPECT_EQ(Editor->TopLine(), 500);
    EXPECT_EQ(Editor->CaretPosition(), 0u);
    // A caret outside the view has no rectangle, so callers must expect an empty one.
    EXPECT_TRUE(Editor->CaretRect().isNull());
    // Deleting the lines in view leaves a view of what is left.
    Editor->SetSelection(0, Lines.Text().size());
    Press({Qt::Key_Delete});
    EXPECT_EQ(Editor->TopLine(), 0);
    EXPECT_EQ(Editor->verticalScrollBar()->maximum(), 0);
}

TEST_F(TMemoEditorTest, WrappedLinesBreakAtTheWidthAndTheCaretGoesFromRowToRow) {
    Editor->SetWrapsLines(true);
    const std::u16string text = u"the quick brown fox jumps over the lazy dog and on and on it goes\r\nend\r\n";
    Show(text);
    // Wrapped rows never go beyond the width, so the horizontal bar has no range.
    EXPECT_EQ(Editor->horizontalScrollBar()->maximum(), 0);
    Press({Qt::Key_End});
    const std::size_t firstRowEnd = Editor->CaretPosition();
    EXPECT_GT(firstRowEnd, 0u);
    EXPECT_LT(firstRowEnd, 60u);
    // End stops at the end of the row, in front of the space where the line was broken, and not at
    // the end of the whole line.
    EXPECT_EQ(text[firstRowEnd], u' ');
    Press({Qt::Key_Down});
    // The first line is 65 units long, so a caret below 66 shows that Down went to the next row of
    // the same line and not to "end".
    EXPECT_LT(Editor->CaretPosition(), 66u);
    EXPECT_GT(Editor->CaretPosition(), firstRowEnd);
    const int caretTop = Editor->CaretRect().top();
    Press({Qt::Key_Down});
    EXPECT_GT(Editor->CaretRect().top(), caretTop);
    // A narrower editor breaks the line into more rows.
    Editor->SetSelection(66, 66);
    const int endTop = Editor->CaretRect().top();
    Editor->resize(150, 217);
    EXPECT_GT(Editor->CaretRect().top(), endTop);
}

TEST_F(TMemoEditorTest, TheTextKeepsToItsLongestAndADisabledEditorTakesNoKeys) {
    Show(u"ab\r\n", 4, 4);
    // The limit counts line breaks too. The text starts with 4 units; x brings its own break and
    // makes 7, y makes 8, and z and w are refused.
    Editor->SetMaxLength(8);
    Type("xyzw");
    EXPECT_EQ(Text(), u"ab\r\nxy\r\n");
    // Lifts the limit again, so that only the disabled state can keep the q out.
    Editor->SetMaxLength(~std::size_t{0});
    Editor->setEnabled(false);
    Type("q");
    Press({Qt::Key_Backspace});
    EXPECT_EQ(Text(), u"ab\r\nxy\r\n");
}

TEST_F(TMemoEditorTest, TheCaretAndTheSelectionAreDrawn) {
    Show(u"abc\r\n", 1, 1);
    const QRect caret = Editor->CaretRect();
    ASSERT_FALSE(caret.isNull());
    const QImage withCaret = Editor->viewport()->grab().toImage();
    // Without the focus there is no caret: the caret is what differs, one pixel wide all down its row.
    Editor->clearFocus();
    const QImage unfocused = Editor->viewport()->grab().toImage();
    int rowsWithCaret = 0;
    for (int y = caret.top(); y <= caret.bottom(); ++y) {
        bool differs = false;
        // Looks one pixel to each side as well, in case the caret is drawn slightly beside its
        // rectangle.
        for (int x = caret.left() - 1; x <= caret.right() + 1; ++x)
            differs |= withCaret.pixel(x, y) != unfocused.pixel(x, y);
        rowsWithCaret += differs ? 1 : 0;
    }
    EXPECT_GE(rowsWithCaret, caret.height() - 1);
    // Right of the caret the two images must be equal: losing the focus changes nothing else in
    // that part.
    EXPECT_EQ(withCaret.copy(caret.right() + 2, 0, 100, 30), unfocused.copy(caret.right() + 2, 0, 100, 30));
    Editor->setFocus();
    Editor->SetSelection(0, 3);
    const QImage selected = Editor->viewport()->grab().toImage();
    const QRgb highlight = Editor->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    // Above the letters, within the row.
    const int y = TMemoEditor::Margin + 1;
    // The first point lies over the selected "b", the second well past the end of the line in the
    // same row, so the highlight has to stop near the text.
    EXPECT_EQ(selected.pixel(PointAt(0, "a").x(), y), highlight);
    EXPECT_NE(selected.pixel(PointAt(0, "abcd").x() + 8, y), highlight);
}

// In the window: the memo's peer edits the memo's own lines and follows them.
TEST_F(TWindowTest, TheMemoEditsItsLinesAndFollowsThem) {
    ShowWindow();
    auto* memo = dynamic_cast<TMemoPeer*>(WidgetOf(Form->Memo1));
    ASSERT_NE(memo, nullptr);
    memo->setFocus();
    // The memo starts with the text "Memo1", so typing at the end of its line gives "Memo123".
    QTest::keyClick(memo, Qt::Key_End);
    QTest::keyClicks(memo, "23");
    EXPECT_EQ(Form->Memo1->Lines().Text(), u"Memo123\r\n");
    struct Case {
        const char* name;
        std::function<void()> change;
        int lines;
    };
    // The cases build on each other: three lines and the empty one make 4, Add makes 5, and Clear
    // leaves the empty line alone.
    const Case cases[] = {
        {"SetText", [&] { Form->Memo1->SetText(u"a\r\nb\r\nc"); }, 4},
        {"Add", [&] { Form->Memo1->Lines().Add(u"d"); }, 5},
        {"Clear", [&] { Form->Memo1->Lines().Clear(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the caret to the end first, so that the 0 expected below can only come from the
        // change.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        c.change();
        EXPECT_EQ(memo->LineCount(), c.lines);
        EXPECT_EQ(memo->CaretPosition(), 0u);
        EXPECT_FALSE(memo->CanUndo());
    }
    // Tab leaves the memo and never enters its text.
    Form->Memo1->SetText(u"x");
    memo->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The memo is last in the tab order, so Tab goes round to the first button.
    EXPECT_EQ(FocusedControl(), Form->Button1);
    EXPECT_EQ(Form->Memo1->Lines().Text(), u"x\r\n");
}
