/*
 * Raises errors from a button's handler and from a widget's event function, or calls the startup
 * box directly, and checks the message box that comes up. A modal box holds up the call that opens
 * it, so ReadBoxSoon is queued first: its zero timer fires inside the box's own event loop, copies
 * what is shown into a TSeenBox and clicks OK. Only then does the failing call return and the test
 * look at the copy. The order of queueing and triggering therefore cannot be swapped.
 */
#include "qt/WindowFixture.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/qt/ErrorBox.h"

#include <QMessageBox>
#include <QTimer>

#include <stdexcept>

namespace {

// What the modal box showed, read while it was open; it is then closed with its OK button.
struct TSeenBox {
    bool Shown = false;
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QWidget* Owner = nullptr;
};

// The timer keeps a reference, so seen must live until it has fired. If no message box is open by
// then, seen keeps its defaults and Shown stays false.
void ReadBoxSoon(TSeenBox& seen) {
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        seen = {true, box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->parentWidget()};
        box->button(QMessageBox::Ok)->click();
    });
}

// Throws inner, wraps it in outer while it is being handled, and returns the outer error with the
// inner one nested inside, ready to be rethrown later from a handler.
std::exception_ptr Nested(const char* outer, const char* inner) {
    try {
        try {
            throw EConvertError(inner);
        } catch (...) {
            std::throw_with_nested(EReadError(outer));
        }
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// A handler that Qt calls directly, outside any click: it fails on the user event.
class TFailingWidget : public QWidget {
protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw EInvalidOperation("イベントの処理に失敗しました");
        return QWidget::event(event);
    }
};

} // namespace

class TErrorDisplayTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        ShowWindow();
    }
    // Presses Button1, whose command raises the error, and reads the box that it brings.
    TSeenBox PressFailing(std::exception_ptr error) {
        Form->Button1->SetEvent("OnClick", [error](TComponent*) { std::rethrow_exception(error); });
        TSeenBox seen;
        ReadBoxSoon(seen);
        QTest::keyClick(WidgetOf(Form->Button1), Qt::Key_Return);
        // Gives the timer its turn even when no box came up, as for EAbort; otherwise it would
        // fire later and write to a seen that no longer exists.
        QTest::qWait(20);
        return seen;
    }
};

TEST_F(TErrorDisplayTest, ShowsTheErrorsMessageInAStopBoxOwnedByTheWindow) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        const char* expected;
    };
    // Between them the cases fix the closing period: it is added after a letter, but not after a
    // full stop, a closing parenthesis or an empty message. The nested case has an empty outer
    // message around "内側", so the expected "内側." can only come from the inner error.
    const Case cases[] = {
        {"Japanese letter gets a period", std::make_exception_ptr(EReadError("読めません")), "読めません."},
        {"full stop kept", std::make_exception_ptr(EWriteError("done.")), "done."},
        {"parenthesis kept", std::make_exception_ptr(EParserError("(x)")), "(x)"},
        {"empty message", std::make_exception_ptr(EFOpenError("")), ""},
        {"innermost message", Nested("", "内側"), "内側."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TSeenBox seen = PressFailing(c.error);
        ASSERT_TRUE(seen.Shown);
        EXPECT_EQ(seen.Text, QString::fromUtf8(c.expected));
        EXPECT_EQ(seen.Title, QString::fromStdString(Application->Title()));
        EXPECT_EQ(seen.Icon, QMessageBox::Critical);
        EXPECT_EQ(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(seen.Owner, Window);
        // The window goes on, active again, with the focus where it was.
        EXPECT_TRUE(Window->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window));
        EXPECT_EQ(FocusedControl(), Form->Button1);
    }
}

TEST_F(TErrorDisplayTest, AbortIsDroppedWithoutABox) {
    const TSeenBox seen = PressFailing(std::make_exception_ptr(EAbort("黙って")));
    EXPECT_FALSE(seen.Shown);
    EXPECT_TRUE(Window->isVisible());
}

TEST_F(TErrorDisplayTest, AForeignErrorGoesToTheFatalErrorBoxAndTheProgramGoesOn) {
    // The text is compared at its two ends only, leaving the module and place in the middle open.
    // The message "bad" gets its period here as well.
    const TSeenBox seen = PressFailing(std::make_exception_ptr(std::runtime_error("bad")));
    ASSERT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Title, "アプリケーション エラー");
    EXPECT_TRUE(seen.Text.startsWith("std::runtime_error がモジュール ")) << seen.Text.toStdString();
    EXPECT_TRUE(seen.Text.endsWith("で発生しました。\nbad.\n")) << seen.Text.toStdString();
    EXPECT_EQ(seen.Icon, QMessageBox::Critical);
    EXPECT_TRUE(Window->isVisible());
}

TEST_F(TErrorDisplayTest, TheApplicationTitleComesFromTheProgramFile) { EXPECT_EQ(Application->Title(), "qt_tests"); }

TEST(StartupErrorBox, ShowsTheTextUnderTheApplicationErrorCaption) {
    TSeenBox seen;
    ReadBoxSoon(seen);
    ShowStartupErrorBox("EResNotFound がモジュール panel の 0000000000000000 で発生しました。\nx.\n");
    ASSERT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Title, "アプリケーション エラー");
    EXPECT_EQ(seen.Icon, QMessageBox::Critical);
    EXPECT_EQ(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST_F(TErrorDisplayTest, AnErrorInAnyEventHandlerIsTrappedAndShown) {
    TFailingWidget failing;
    TSeenBox seen;
    ReadBoxSoon(seen);
    QEvent event(QEvent::User);
    // sendEvent delivers at once, so the throw, the box and its closing all happen within this
    // call, and the error must not come through to the sender.
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&failing, &event));
    ASSERT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Text, "イベントの処理に失敗しました.");
    EXPECT_EQ(seen.Icon, QMessageBox::Critical);
}
