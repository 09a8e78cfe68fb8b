// The wait cursor of the window while a command works past its pause.
#include "WindowFixture.h"

#include "paneldesc/window/PanelCommands.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The fixture adds one reading of Qt's application-wide override cursor, which the checks take
// before, during and after a click.
class TBusyCursorTest : public TWindowTest {
protected:
    // The override cursor's shape, or -1 without one.
    static int OverrideShape() {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor != nullptr ? static_cast<int>(cursor->shape()) : -1;
    }
};

TEST_F(TBusyCursorTest, RestoreShowsTheWaitCursorAfterThePauseUntilItEnds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QFile file(folder.filePath("AAA.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("object Panel1: TPanel\r\nend\r\n");
    file.close();
    // -2 is neither a shape nor the -1 of no cursor, so a callback that never ran fails its check
    // instead of passing for one.
    int duringPause = -2, whenTheMemoChanges = -2;
    Form->Pause = [&](int) { duringPause = OverrideShape(); };
    Form->Memo1->Lines().OnChange = [&] { whenTheMemoChanges = OverrideShape(); };
    // The click runs the whole command before it returns, so both callbacks have written their
    // values by the next line.
    Form->Button2->Click();
    EXPECT_EQ(duringPause, -1);
    EXPECT_EQ(whenTheMemoChanges, static_cast<int>(Qt::WaitCursor));
    EXPECT_EQ(OverrideShape(), -1);
    // With the file gone the command throws, and the cursor has to be taken back on that way out
    // too.
    QFile::remove(folder.filePath("AAA.dat"));
    EXPECT_ANY_THROW(Form->Button2->Click());
    EXPECT_EQ(OverrideShape(), -1);
    QDir::setCurrent(previous);
}

} // namespace
