/*
 * Drives the shown main window with simulated keys and checks where the focus goes, which button
 * is pressed and which one is drawn as the default. The fixture replaces the OnClick commands with
 * counters before it shows the window, so a press leaves no file behind. Keys go to whichever
 * widget has the focus at that moment, so the rows of each table form one chain: a row starts
 * where the row before it ended, and moving or removing one changes what the later rows have to
 * expect.
 */
#include "qt/WindowFixture.h"

#include <QImage>

namespace {

// Counts the presses of the two buttons by their commands.
struct TPresses {
    int Save = 0;
    int Restore = 0;
};

} // namespace

class TWindowKeysTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        // The buttons' own commands write and read files; here a press is only counted.
        Form->Button1->SetEvent("OnClick", [this](TComponent*) { ++Presses.Save; });
        Form->Button2->SetEvent("OnClick", [this](TComponent*) { ++Presses.Restore; });
        ShowWindow();
    }
    // The focus widget is looked up anew for each key, so a test need not know which control the
    // last key reached.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    TPresses Presses;
};

TEST_F(TWindowKeysTest, FirstFocusIsTheFirstTabStop) { EXPECT_EQ(FocusedControl(), Form->Button1); }

TEST_F(TWindowKeysTest, TabAndArrowsMoveTheFocusInTabOrder) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* expected;
    };
    // The tab order is Button1, Button2, Panel1, Memo1. Tab passes over the panel while the arrows
    // stop at it, and both wrap around at the ends; inside the memo the arrows belong to the
    // editor. Qt reports Shift+Tab as Key_Backtab, hence that key in the backward rows.
    const Case cases[] = {
        {"Tab to Button2", Qt::Key_Tab, Qt::NoModifier, "Button2"},
        {"Tab skips the panel", Qt::Key_Tab, Qt::NoModifier, "Memo1"},
        {"Tab wraps around", Qt::Key_Tab, Qt::NoModifier, "Button1"},
        {"Shift+Tab wraps back", Qt::Key_Backtab, Qt::ShiftModifier, "Memo1"},
        {"Shift+Tab skips the panel", Qt::Key_Backtab, Qt::ShiftModifier, "Button2"},
        {"Down takes the panel", Qt::Key_Down, Qt::NoModifier, "Panel1"},
        {"Down from the panel", Qt::Key_Down, Qt::NoModifier, "Memo1"},
        {"arrows stay in the memo", Qt::Key_Up, Qt::NoModifier, "Memo1"},
        {"Right stays in the memo", Qt::Key_Right, Qt::NoModifier, "Memo1"},
        {"Tab from the memo", Qt::Key_Tab, Qt::NoModifier, "Button1"},
        {"Left wraps to the memo", Qt::Key_Left, Qt::NoModifier, "Memo1"},
        {"Tab again", Qt::Key_Tab, Qt::NoModifier, "Button1"},
        {"Ctrl+Tab moves nothing", Qt::Key_Tab, Qt::ControlModifier, "Button1"},
        {"Alt+Tab moves nothing", Qt::Key_Tab, Qt::AltModifier, "Button1"},
        {"Right to Button2", Qt::Key_Right, Qt::NoModifier, "Button2"},
        {"Right to the panel", Qt::Key_Right, Qt::NoModifier, "Panel1"},
        {"Up back to Button2", Qt::Key_Up, Qt::NoModifier, "Button2"},
        {"Left to Button1", Qt::Key_Left, Qt::NoModifier, "Button1"},
        {"Up wraps to the memo", Qt::Key_Up, Qt::NoModifier, "Memo1"},
        {"Shift+Tab from the memo", Qt::Key_Backtab, Qt::ShiftModifier, "Button2"},
        {"Right to the panel again", Qt::Key_Right, Qt::NoModifier, "Panel1"},
        {"Tab from the panel", Qt::Key_Tab, Qt::NoModifier, "Memo1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.key, c.modifiers);
        // The next line dereferences the control, so losing the focus altogether has to end the
        // test here.
        ASSERT_NE(FocusedControl(), nullptr);
        EXPECT_EQ(FocusedControl()->GetName(), c.expected);
    }
    EXPECT_EQ(Presses.Save + Presses.Restore, 0);
}

TEST_F(TWindowKeysTest, EnterWithoutModifiersAndSpacePressTheFocusedButton) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // A running total, not the count of one key: it stays at 3 for the rows whose key must
        // press nothing.
        int expectedSaves;
    };
    // The keypad's Enter carries KeypadModifier and still presses the button; Shift, Ctrl and Alt
    // each stop Enter from doing so.
    const Case cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, 1},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 2},
        {"Space", Qt::Key_Space, Qt::NoModifier, 3},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, 3},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, 3},
        {"Alt+Enter", Qt::Key_Return, Qt::AltModifier, 3},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.key, c.modifiers);
        EXPECT_EQ(Presses.Save, c.expectedSaves);
        EXPECT_EQ(FocusedControl(), Form->Button1);
    }
    EXPECT_EQ(Presses.Restore, 0);
    QTest::mouseClick(WidgetOf(Form->Button2), Qt::LeftButton);
    EXPECT_EQ(Presses.Restore, 1);
}

TEST_F(TWindowKeysTest, EnterInTheMemoStartsANewLineAndPressesNothing) {
    auto* memo = static_cast<TMemoPeer*>(WidgetOf(Form->Memo1));
    memo->setFocus();
    // Ctrl+End puts the cursor on the empty line after "Memo1", so the "a" typed next starts the
    // second line.
    Press(Qt::Key_End, Qt::ControlModifier);
    Press(Qt::Key_A);
    Press(Qt::Key_Return);
    Press(Qt::Key_B);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Form->Memo1->Lines().Text(), u"Memo1\r\na\r\nb\r\n");
    // The editor counts the empty line after the last break as well, hence 4 here against the 3
    // stored lines.
    EXPECT_EQ(memo->LineCount(), 4);
    EXPECT_EQ(Form->Memo1->Lines().Count(), 3);
    EXPECT_EQ(Form->Memo1->Lines().Strings(2), u"b");
    EXPECT_EQ(Presses.Save + Presses.Restore, 0);
}

TEST_F(TWindowKeysTest, TheFocusedButtonIsDrawnAsTheDefaultOne) {
    auto* button1 = static_cast<QPushButton*>(WidgetOf(Form->Button1));
    auto* button2 = static_cast<QPushButton*>(WidgetOf(Form->Button2));
    // Taken while Button1 has the first focus, for the comparison after the loop.
    const QImage focusedLook = button1->grab().toImage();
    struct Case {
        const char* name;
        Qt::Key key;
        bool button1Default, button2Default;
    };
    const Case cases[] = {
        {"Button2 focused", Qt::Key_Tab, false, true},  {"memo focused", Qt::Key_Tab, false, false},
        {"Button1 focused", Qt::Key_Tab, true, false},  {"Button2 again", Qt::Key_Right, false, true},
        {"panel focused", Qt::Key_Right, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.key);
        EXPECT_EQ(button1->isDefault(), c.button1Default);
        EXPECT_EQ(button2->isDefault(), c.button2Default);
    }
    // The last row left the focus on the panel, so Button1 is now drawn as an ordinary button.
    EXPECT_NE(button1->grab().toImage(), focusedLook);
}
