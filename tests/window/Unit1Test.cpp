/*
 * Checks the form as it stands after construction and how it behaves when it is resized, when its
 * controls are renamed or deleted, and when it is freed. The expected values are those of the
 * unscaled layout, with a client area of 284 by 332. The form's control pointers are looked at
 * again after each change, since they follow the names of the components and not the objects first
 * created.
 */
#include "paneldesc/window/Unit1.h"

#include "paneldesc/components/Application.h"
#include "paneldesc/core/Errors.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// App is declared before Form because the form's initializer takes its address as the owner. The
// fixture has no delete of its own for the form.
class Unit1Test : public ::testing::Test {
protected:
    TApplication App;
    TForm1* Form = new TForm1(&App);
};

} // namespace

TEST_F(Unit1Test, BuildsTheStoredLayout) {
    EXPECT_EQ(Form->GetName(), "Form1");
    EXPECT_EQ(Form->GetCaption(), u"Form1");
    EXPECT_EQ(Form->ClientWidth(), 284);
    EXPECT_EQ(Form->ClientHeight(), 332);
    EXPECT_EQ(Form->GetColor(), clBtnFace);
    EXPECT_EQ(Form->Font().GetName(), u"Tahoma");
    EXPECT_EQ(Form->Font().GetHeight(), -11);
    EXPECT_EQ(Form->GetPosition(), poMainFormCenter);
    EXPECT_EQ(Form->GetBorderIcons(), SetOf(biSystemMenu));
    struct Case {
        TWinControl* control;
        const char* name;
        TRect bounds;
        const char16_t* caption;
        std::int32_t tabOrder;
    };
    const Case cases[] = {
        {Form->Button1, "Button1", {11, 6, 75, 25}, u"保存", 0},
        {Form->Button2, "Button2", {11, 33, 75, 25}, u"読み出し", 1},
        {Form->Panel1, "Panel1", {144, 16, 114, 89}, u"Panel1", 2},
        {Form->Memo1, "Memo1", {0, 115, 284, 217}, u"Memo1\r\n", 3},
    };
    ASSERT_EQ(Form->ControlCount(), 4);
    // The table is in child order, which is also the tab order, so one index serves both lists.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(Form->Controls(int(i)), c.control);
        EXPECT_EQ(c.control->GetName(), c.name);
        EXPECT_EQ(c.control->BoundsRect(), c.bounds);
        EXPECT_EQ(c.control->GetCaption(), c.caption);
        EXPECT_EQ(c.control->GetTabOrder(), c.tabOrder);
        EXPECT_EQ(c.control->Owner(), Form);
        EXPECT_EQ(c.control->GetParent(), Form);
    }
}

TEST_F(Unit1Test, PanelAndMemoSettings) {
    TPanel& panel = *Form->Panel1;
    EXPECT_EQ(panel.GetColor(), 16744448);
    EXPECT_FALSE(panel.GetParentBackground());
    EXPECT_EQ(panel.Font().GetName(), u"Tahoma");
    EXPECT_TRUE(panel.GetParentFlag(pvFont));
    TMemo& memo = *Form->Memo1;
    EXPECT_EQ(memo.GetAlign(), alBottom);
    EXPECT_EQ(memo.GetAnchors(), AllAnchors);
    EXPECT_EQ(memo.Font().GetName(), u"Courier New");
    EXPECT_EQ(memo.Font().GetHeight(), -13);
    EXPECT_EQ(memo.Font().GetCharset(), ANSI_CHARSET);
    // The memo has a font of its own, so it no longer follows the form's font as the panel does.
    EXPECT_FALSE(memo.GetParentFlag(pvFont));
    EXPECT_EQ(memo.GetScrollBars(), ssBoth);
    EXPECT_EQ(memo.Lines().Count(), 1);
}

TEST_F(Unit1Test, ResizingKeepsTheMemoAgainstTheBottom) {
    Form->SetClientHeight(500);
    // The top stays at 115 and the memo takes up all the growth: 217 + (500 - 332) = 385.
    EXPECT_EQ(Form->Memo1->BoundsRect(), (TRect{0, 115, 284, 385}));
    Form->SetClientHeight(332);
    Form->SetClientWidth(400);
    EXPECT_EQ(Form->Memo1->BoundsRect(), (TRect{0, 115, 400, 217}));
    // The panel is not stretched by either change, unlike the memo, which is anchored on all
    // sides.
    EXPECT_EQ(Form->Panel1->BoundsRect(), (TRect{144, 16, 114, 89}));
}

TEST_F(Unit1Test, ReferencesFollowNames) {
    delete Form->Panel1;
    EXPECT_EQ(Form->Panel1, nullptr);
    // Tab orders close up when a control goes: the memo moves from 3 to 2, and the next control
    // added gets 3.
    EXPECT_EQ(Form->Memo1->GetTabOrder(), 2);
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    EXPECT_EQ(panel->GetTabOrder(), 3);
    EXPECT_EQ(Form->Panel1, nullptr);
    // The name is matched without regard to case, so PANEL1 fills the Panel1 reference, and
    // renaming the panel empties it again.
    panel->SetName("PANEL1");
    EXPECT_EQ(Form->Panel1, panel);
    panel->SetName("Other");
    EXPECT_EQ(Form->Panel1, nullptr);
    // The clash with Memo1 is found despite the different case, and the message quotes the name as
    // it was asked for.
    EXPECT_THROW_MSG(panel->SetName("memo1"), EComponentError, "コンポーネント名 memo1 はすでに使われています");
}

TEST_F(Unit1Test, FreeingTheWindowFreesEverything) {
    delete Form;
    // The deleted form has left its owner's list, so App no longer holds a pointer to it when it
    // is destroyed itself.
    EXPECT_EQ(App.ComponentCount(), 0);
}

TEST(Unit1, SecondWindowGetsAnUnusedName) {
    TApplication app;
    new TForm1(&app);
    auto* second = new TForm1(&app);
    // The first window already holds Form1, so the second gets a suffix instead of failing on the
    // duplicate.
    EXPECT_EQ(second->GetName(), "Form1_1");
}

TEST(Unit1, CreatedByTheApplication) {
    TApplication app;
    TForm1* form1 = nullptr;
    app.Initialize();
    app.SetMainFormOnTaskBar(true);
    // CreateForm fills the variable it is given, and the first form created this way becomes the
    // main form.
    app.CreateForm(form1);
    ASSERT_NE(form1, nullptr);
    EXPECT_EQ(app.MainForm(), form1);
    EXPECT_EQ(FindGlobalComponent("form1"), form1);
    EXPECT_EQ(form1->Panel1->Owner(), form1);
}
