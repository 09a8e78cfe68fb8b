// The keyboard focus after an error box: back on the control that had it, for every key alike.
#include "qt/WindowFixture.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Button2's Restore fails in the empty folder and brings the error box that these tests need. Keys
// go to whatever widget has the focus, not to a named control, so a focus lost after the box makes
// the next key land in the wrong place and the test fail.
class TFocusAfterErrorBoxTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        ASSERT_TRUE(FFolder.isValid());
        FPrevious = QDir::currentPath();
        // No AAA.dat there: Restore fails to open it.
        QDir::setCurrent(FFolder.path());
        // An empty Pause keeps the command from spending time on its pause.
        Form->Pause = [](int) {};
        ShowWindow();
    }
    void TearDown() override {
        // Leaves the folder before FFolder's destructor deletes it, since some platforms refuse to
        // remove the current directory.
        QDir::setCurrent(FPrevious);
        TWindowTest::TearDown();
    }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Presses the key on the focused button and closes the error box that follows with Return.
    static bool PressAndCloseTheBox(Qt::Key key) {
        bool shown = false;
        // Queued before the key, because the press does not return until the box is closed. The
        // Return goes to the box itself, not to the focused widget.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = true;
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        Press(key);
        // Lets the timer run while shown still exists, also when no box opened.
        QTest::qWait(20);
        return shown;
    }
    static bool DrawnAsDefault(const TControl* control) {
        // The cast is unchecked, so only a control whose widget is a push button may be passed.
        return static_cast<QPushButton*>(WidgetOf(control))->isDefault();
    }

    QTemporaryDir FFolder;
    QString FPrevious;
};

TEST_F(TFocusAfterErrorBoxTest, AFailedRestoreLeavesTheFocusOnItsButtonForEveryKey) {
    Press(Qt::Key_Tab);
    ASSERT_EQ(FocusedControl(), Form->Button2);
    struct Case {
        const char* name;
        Qt::Key key;
    };
    // Both keys run on the same window one after the other, so the second case also shows that the
    // first box left the button usable.
    for (const Case& c : {Case{"Return", Qt::Key_Return}, Case{"Space", Qt::Key_Space}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PressAndCloseTheBox(c.key));
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
        EXPECT_EQ(FocusedControl(), Form->Button2);
        EXPECT_TRUE(DrawnAsDefault(Form->Button2));
        EXPECT_FALSE(DrawnAsDefault(Form->Button1));
    }
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(), Form->Memo1);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedControl(), Form->Button2);
    // The arrows move between the two buttons, so this also shows that the focus is truly on
    // Button2 and not merely drawn there.
    Press(Qt::Key_Left);
    EXPECT_EQ(FocusedControl(), Form->Button1);
    Press(Qt::Key_Right);
    EXPECT_EQ(FocusedControl(), Form->Button2);
}

TEST_F(TFocusAfterErrorBoxTest, AFailedSaveLeavesTheFocusOnItsButton) {
    // Without Panel1 a Save fails; a failed Restore takes it away.
    Press(Qt::Key_Tab);
    ASSERT_TRUE(PressAndCloseTheBox(Qt::Key_Return));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(FocusedControl(), Form->Button1);
    ASSERT_TRUE(PressAndCloseTheBox(Qt::Key_Return));
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
    EXPECT_EQ(FocusedControl(), Form->Button1);
    EXPECT_TRUE(DrawnAsDefault(Form->Button1));
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(), Form->Button2);
    EXPECT_TRUE(DrawnAsDefault(Form->Button2));
}

} // namespace
