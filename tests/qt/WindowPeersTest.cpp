/*
 * Checks that the widgets mirror their controls: first the stored layout at the screen's density,
 * then changes made to the controls while the window is shown, and last painting, stacking,
 * creation, removal and window placement. Tests act on the controls through Form and look at the
 * result through WidgetOf or Window, so each expectation covers the way from a control to its
 * peer. Tests that need real visibility, stacking or frames call ShowWindow first; the others read
 * the peers of the still hidden window.
 */
#include "qt/WindowFixture.h"

#include <QFontInfo>
#include <QPointer>
#include <QScrollBar>

namespace {

// What one screen density must give, in pixels, with the controls' bounds relative to the client
// area. The row for 120 is the row for 96 times 17/13, rounded, and not times 120/96: a button
// width of 75 becomes 98, where 120/96 would give 94.
struct TExpectedLayout {
    int PixelsPerInch;
    QSize Client;
    QRect Button1, Button2, Panel1, Memo1;
    int MemoFontHeight;
};

// The stored layout, and the same scaled for a text height of 17 at 120 pixels per inch.
const TExpectedLayout ExpectedLayouts[] = {
    {96, {284, 332}, {11, 6, 75, 25}, {11, 33, 75, 25}, {144, 16, 114, 89}, {0, 115, 284, 217}, 13},
    {120, {371, 434}, {14, 8, 98, 33}, {14, 43, 98, 33}, {188, 21, 149, 116}, {0, 150, 371, 284}, 17},
};

// Gives null for a density without a row in the table, so callers assert the result before they
// use it.
const TExpectedLayout* ExpectedLayout() {
    for (const auto& layout : ExpectedLayouts)
        if (layout.PixelsPerInch == ScreenPixelsPerInch()) return &layout;
    return nullptr;
}

} // namespace

TEST_F(TWindowTest, PeersShowTheStoredLayoutScaledToTheScreen) {
    const TExpectedLayout* expected = ExpectedLayout();
    ASSERT_NE(expected, nullptr) << "no expectations for " << ScreenPixelsPerInch() << " dpi";
    EXPECT_EQ(Window->windowTitle(), "Form1");
    // A widget's size leaves out the window frame, so it is compared with the client size.
    EXPECT_EQ(Window->size(), expected->Client);
    struct Case {
        const char* name;
        TControl* control;
        QRect bounds;
    };
    const Case cases[] = {
        {"Button1", Form->Button1, expected->Button1},
        {"Button2", Form->Button2, expected->Button2},
        {"Panel1", Form->Panel1, expected->Panel1},
        {"Memo1", Form->Memo1, expected->Memo1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(WidgetOf(c.control), nullptr);
        EXPECT_EQ(WidgetOf(c.control)->geometry(), c.bounds);
        // A widget's geometry is relative to its parent, so the bounds above mean the layout's
        // positions only while the window itself is the parent.
        EXPECT_EQ(WidgetOf(c.control)->parentWidget(), Window);
    }
    EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(Form->Button1))->text(), "保存");
    EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(Form->Button2))->text(), "読み出し");
    EXPECT_EQ(QFontInfo(WidgetOf(Form->Button1)->font()).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(WidgetOf(Form->Panel1)->font()).family(), "Tahoma");
}

TEST_F(TWindowTest, TitleBarCarriesTheCloseButtonOnly) {
    const Qt::WindowFlags flags = Window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Window));
    // With CustomizeWindowHint Qt adds no title bar hints of its own, so each wanted one has to be
    // present by itself.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
}

TEST_F(TWindowTest, MemoShowsItsLineInItsOwnFixedPitchFont) {
    const TExpectedLayout* expected = ExpectedLayout();
    ASSERT_NE(expected, nullptr);
    auto* memo = dynamic_cast<TMemoPeer*>(WidgetOf(Form->Memo1));
    ASSERT_NE(memo, nullptr);
    // The line and the empty one after its break, where typing goes on.
    EXPECT_EQ(memo->LineCount(), 2);
    // QFontInfo describes the font that is really used, so a substitute for a missing font shows
    // up here, which the requested QFont would not reveal.
    const QFontInfo font(memo->font());
    EXPECT_TRUE(font.fixedPitch()) << font.family().toStdString();
    EXPECT_EQ(font.pixelSize(), expected->MemoFontHeight);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(memo->WrapsLines());
    EXPECT_EQ(memo->palette().color(QPalette::Base).rgb(), QApplication::palette().color(QPalette::Base).rgb());
}

TEST_F(TWindowTest, PeersFollowTheChangesOfTheirControls) {
    ShowWindow();
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> seen;
    };
    // The rows run in order on one window and their changes add up: the panel has to be hidden
    // before the row that shows it again means anything. A font height of -20 stands for 20
    // pixels, and two memo lines count as 3 with the empty one after the last break.
    const Case cases[] = {
        {"panel bounds", [&] { Form->Panel1->SetBounds(10, 20, 30, 40); },
         [&] { return WidgetOf(Form->Panel1)->geometry() == QRect(10, 20, 30, 40); }},
        {"button caption", [&] { Form->Button1->SetCaption(u"書く"); },
         [&] { return static_cast<QPushButton*>(WidgetOf(Form->Button1))->text() == "書く"; }},
        {"window caption", [&] { Form->SetCaption(u"窓"); }, [&] { return Window->windowTitle() == "窓"; }},
        {"memo lines", [&] { Form->Memo1->Lines().SetText(u"a\r\nb\r\n"); },
         [&] { return static_cast<TMemoPeer*>(WidgetOf(Form->Memo1))->LineCount() == 3; }},
        {"panel font", [&] { Form->Panel1->Font().SetHeight(-20); },
         [&] { return WidgetOf(Form->Panel1)->font().pixelSize() == 20; }},
        {"panel hidden", [&] { Form->Panel1->SetVisible(false); }, [&] { return WidgetOf(Form->Panel1)->isHidden(); }},
        {"panel shown", [&] { Form->Panel1->SetVisible(true); }, [&] { return WidgetOf(Form->Panel1)->isVisible(); }},
        {"disabled button", [&] { Form->Button2->SetEnabled(false); },
         [&] { return !WidgetOf(Form->Button2)->isEnabled(); }},
        {"window client size", [&] { Form->SetClientWidth(300); }, [&] { return Window->width() == 300; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_TRUE(c.seen());
    }
}

TEST_F(TWindowTest, StackingFollowsTheControlOrder) {
    ShowWindow();
    // Makes the panel cover the point (5, 5), which childAt is asked about at the end.
    Form->Panel1->SetBounds(0, 0, 200, 200);
    // Qt keeps child widgets in stacking order with the topmost last, so the walk goes backwards
    // and stops at the first widget that has a peer. Children without one do not count.
    auto lastChild = [&] {
        const QObjectList& children = Window->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto* widget = qobject_cast<QWidget*>(*it); widget != nullptr && TControlPeer::OfWidget(widget))
                return widget;
        return static_cast<QWidget*>(nullptr);
    };
    Form->SendToBack(*Form->Panel1);
    EXPECT_NE(lastChild(), WidgetOf(Form->Panel1));
    Form->BringToFront(*Form->Panel1);
    EXPECT_EQ(lastChild(), WidgetOf(Form->Panel1));
    EXPECT_EQ(Window->childAt(5, 5), WidgetOf(Form->Panel1));
}

TEST_F(TWindowTest, FreeingAControlRemovesItsWidget) {
    ShowWindow();
    // QPointer turns null once the widget is destroyed, so it can be asked after the control is
    // gone.
    QPointer<QWidget> panel = WidgetOf(Form->Panel1);
    ASSERT_FALSE(panel.isNull());
    TPanel* freed = Form->Panel1;
    // Cleared before the delete so that the form's field does not point at a freed panel.
    Form->Panel1 = nullptr;
    delete freed;
    // The widget may go at once or only be hidden until a deferred deletion; both are accepted at
    // this point.
    EXPECT_TRUE(panel.isNull() || panel->isHidden());
    // No event loop runs here, so a deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
    EXPECT_EQ(Form->Panel1, nullptr);
}

TEST_F(TWindowTest, AControlPlacedInTheShownWindowGetsItsWidget) {
    ShowWindow();
    auto* panel = new TPanel(Form);
    // CreatePeers is not called again: giving the panel a parent in the shown window has to be
    // enough to make its widget.
    panel->SetParent(Form);
    panel->SetBounds(5, 6, 70, 80);
    QWidget* widget = WidgetOf(panel);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), Window);
    EXPECT_EQ(widget->geometry(), QRect(5, 6, 70, 80));
    EXPECT_TRUE(widget->isVisible());
}

TEST_F(TWindowTest, FirstShowCentresTheWindowOnThePrimaryScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ShowWindow();
    const QRect frame = Window->frameGeometry();
    // Holds for a primary screen that starts at (0, 0), since its own offset is not added. The
    // outer frame is what is centred, not the client area.
    EXPECT_EQ(frame.topLeft(), QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));
    EXPECT_EQ(QPoint(Form->GetLeft(), Form->GetTop()), frame.topLeft());
    EXPECT_NE(frame.topLeft(), QPoint(423, 181));
}

TEST_F(TWindowTest, ResizingKeepsTheMemoUnderTheControlsAcrossTheWidth) {
    const TExpectedLayout* expected = ExpectedLayout();
    ASSERT_NE(expected, nullptr);
    ShowWindow();
    const int memoTop = expected->Memo1.top();
    struct Case {
        const char* name;
        QSize client;
        QRect memo;
    };
    // Each row sets both sizes, so no row depends on the one before. At 96 dpi the memo starts at
    // 115: a client height of 500 leaves it 385, and a client height of 105 leaves it 0, not -10.
    const Case cases[] = {
        {"taller", {expected->Client.width(), 500}, {0, memoTop, expected->Client.width(), 500 - memoTop}},
        {"wider", {400, expected->Client.height()}, {0, memoTop, 400, expected->Client.height() - memoTop}},
        {"lower than the memo's top", {200, memoTop - 10}, {0, memoTop, 200, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form->SetClientWidth(c.client.width());
        Form->SetClientHeight(c.client.height());
        EXPECT_EQ(Window->size(), c.client);
        EXPECT_EQ(WidgetOf(Form->Memo1)->geometry(), c.memo);
        EXPECT_EQ(WidgetOf(Form->Button1)->geometry(), expected->Button1);
        EXPECT_EQ(WidgetOf(Form->Button2)->geometry(), expected->Button2);
        EXPECT_EQ(WidgetOf(Form->Panel1)->geometry(), expected->Panel1);
    }
}

TEST_F(TWindowTest, ShowMaximizedOpensMaximizedWithoutTheButton) {
    Window->ShowMaximizedWithoutButton();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
    EXPECT_TRUE(Window->isMaximized());
    // The flags are read from the native window, which exists only after the show.
    EXPECT_FALSE(Window->windowHandle()->flags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(Window->windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(TWindowTest, PanelPaintsItsColourOrTheWindowsBackground) {
    ShowWindow();
    auto* panel = WidgetOf(Form->Panel1);
    const QRgb face = QApplication::palette().color(QPalette::Button).rgb();
    // The pixel (3, 3) lies inside the bevel, and each call paints the panel anew, so it sees the
    // latest change.
    auto inside = [&] { return panel->grab().toImage().pixel(3, 3); };
    auto edges = [&] {
        const QImage image = panel->grab().toImage();
        return std::pair(image.pixel(0, 0), image.pixel(image.width() - 1, image.height() - 1));
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        QRgb expected;
    };
    // The rows build on each other, and the first changes nothing so that the stored colour is
    // checked. In a colour number the lowest byte is red: 0x0000FF paints as (255, 0, 0).
    const Case cases[] = {
        {"stored colour", [] {}, qRgb(0, 128, 255)},
        {"red", [&] { Form->Panel1->SetColor(0x0000FF); }, qRgb(255, 0, 0)},
        {"system colour", [&] { Form->Panel1->SetColor(clWindow); },
         QApplication::palette().color(QPalette::Base).rgb()},
        {"parent background", [&] { Form->Panel1->SetParentBackground(true); }, face},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(inside(), c.expected);
    }
    // The raised bevel: light top-left, dark bottom-right.
    EXPECT_EQ(edges(), std::pair(QApplication::palette().color(QPalette::Light).rgb(),
                                 QApplication::palette().color(QPalette::Dark).rgb()));
}

TEST_F(TWindowTest, APanelShowingTheWindowsBackgroundHidesTheControlsBelowIt) {
    ShowWindow();
    // A fresh panel, as a failed Restore leaves it: at the top-left corner, stacked above the buttons.
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    ASSERT_TRUE(panel->GetParentBackground());
    const QImage image = Window->grab().toImage();
    const QRgb background = Window->palette().color(QPalette::Window).rgb();
    const QRect covered = WidgetOf(panel)->geometry();
    // Counts the pixels of an area that differ from the background. QRect's bottom and right are
    // the last row and column inside it, hence the <= in both loops.
    auto otherPixels = [&](const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) != background ? 1 : 0;
        return count;
    };
    struct Case {
        const char* name;
        TControl* button;
    };
    const Case cases[] = {{"Save button", Form->Button1}, {"Restore button", Form->Button2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect button = WidgetOf(c.button)->geometry();
        // Inside the bevel only the window's background shows; outside the panel the button is drawn.
        const QRect under = button.intersected(covered.adjusted(1, 1, -1, -1));
        // A button may lie wholly outside the panel or wholly under it, depending on the layout's
        // scale, so an empty part is passed over.
        if (!under.isEmpty()) {
            EXPECT_EQ(otherPixels(under), 0);
        }
        // Only the part below the panel is taken; a part sticking out to its right is not looked
        // at.
        const QRect outside = button.intersected(QRect(0, covered.bottom() + 1, Window->width(), Window->height()));
        if (!outside.isEmpty()) {
            EXPECT_GT(otherPixels(outside), 20);
        }
    }
    // Without an overlap the loop could pass without having checked a covered pixel.
    EXPECT_TRUE(WidgetOf(Form->Button1)->geometry().intersects(covered));
}

TEST_F(TWindowTest, AnotherWindowIsCentredOnTheMainWindow) {
    ShowWindow();
    // The application object is the owner, so the test does not delete the form.
    auto* second = new TForm(Application.get());
    second->SetBounds(0, 0, 100, 80);
    second->SetPosition(poMainFormCenter);
    CreatePeers(*second);
    auto* peer = dynamic_cast<TFormPeer*>(TControlPeer::Find(*second));
    ASSERT_NE(peer, nullptr);
    peer->ShowFirstTime();
    // Centred by the outer sizes, which the frames of both windows are part of.
    EXPECT_EQ(peer->size(), QSize(100, 80));
    EXPECT_EQ(QPoint(second->GetLeft(), second->GetTop()),
              QPoint(Form->GetLeft() + (Form->GetWidth() - second->GetWidth()) / 2,
                     Form->GetTop() + (Form->GetHeight() - second->GetHeight()) / 2));
    EXPECT_EQ(peer->frameGeometry().topLeft(), QPoint(second->GetLeft(), second->GetTop()));
}

TEST_F(TWindowTest, TheShownWindowFollowsItsVisibility) {
    // Before the first show a change of visibility must not reach the widget in either direction;
    // after it, the widget follows at once.
    Form->SetVisible(false);
    EXPECT_TRUE(Window->isHidden()) << "the first show is the application's";
    Form->SetVisible(true);
    EXPECT_TRUE(Window->isHidden());
    ShowWindow();
    Form->SetVisible(false);
    EXPECT_TRUE(Window->isHidden());
    Form->SetVisible(true);
    EXPECT_TRUE(Window->isVisible());
}
