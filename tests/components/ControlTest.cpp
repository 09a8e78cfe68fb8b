/*
 * Checks how controls behave beneath a window: fresh values, tab places, values that follow the
 * parent, alignment and anchors, and the notices to observers. A control is created with an owner,
 * which frees it, and placed by SetParent, which gives it a tab place and the parent's values.
 * Between SetLoading(true) and Loaded, parent flags and tab places are noted but not yet carried
 * out. Bounds exist twice: the current ones, and the explicit ones to which a control returns when
 * its alignment ends.
 */
#include "paneldesc/components/Button.h"
#include "paneldesc/components/Form.h"
#include "paneldesc/components/Memo.h"
#include "paneldesc/components/Panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Keeps the kinds of change in the order of their arrival and ignores which control sent them.
class TRecorder : public TControlObserver {
public:
    void Changed(TControl&, TChange change) override { Changes.push_back(change); }
    std::vector<TChange> Changes;
};

// A window 284 by 332 with three buttons, as a parent for the panels under test.
class ControlTest : public ::testing::Test {
protected:
    ControlTest() {
        Form.SetClientWidth(284);
        Form.SetClientHeight(332);
        // Placed in turn, the buttons take the tab places 0, 1 and 2, on which the tests below
        // build.
        for (int i = 0; i < 3; ++i) {
            Buttons[i] = new TButton(&Form);
            Buttons[i]->SetParent(&Form);
        }
    }
    TForm Form{nullptr};
    // Owned by the form; a test may delete one, which takes it off the form.
    TButton* Buttons[3] = {};
};

} // namespace

TEST(Panel, FreshValues) {
    TPanel panel(nullptr);
    EXPECT_EQ(panel.BoundsRect(), (TRect{0, 0, 185, 41}));
    EXPECT_EQ(panel.ExplicitBounds(), (TRect{0, 0, 185, 41}));
    EXPECT_EQ(panel.GetCaption(), u"");
    EXPECT_EQ(panel.GetName(), "");
    EXPECT_EQ(panel.GetColor(), clBtnFace);
    EXPECT_FALSE(panel.GetParentFlag(pvColor));
    EXPECT_TRUE(panel.GetParentBackground());
    EXPECT_TRUE(panel.ParentBackgroundSet());
    EXPECT_EQ(panel.GetBevelOuter(), bvRaised);
    EXPECT_EQ(panel.GetBevelWidth(), 1);
    // There is no tab place without a parent.
    EXPECT_EQ(panel.GetTabOrder(), -1);
    EXPECT_EQ(panel.GetAnchors(), SetOf(akLeft, akTop));
    // These follow the parent by their flags, but with no parent to follow they stay false.
    // Placing the panel is what changes them.
    EXPECT_FALSE(panel.GetCtl3D());
    EXPECT_FALSE(panel.GetDoubleBuffered());
    EXPECT_FALSE(panel.GetShowHint());
    EXPECT_EQ(panel.GetTabletOptions(), SetOf(toPressAndHold));
    // Colour is the exception checked above; from pvFont on, the values start out following.
    for (int which = pvFont; which < ParentValueCount; ++which) EXPECT_TRUE(panel.GetParentFlag(TParentValue(which)));
    EXPECT_EQ(panel.Margins().GetLeft(), 3);
    EXPECT_EQ(panel.GetDragCursor(), crDrag);
}

TEST_F(ControlTest, PlacingTakesTheLastTabPlaceAndTheParentsValues) {
    Form.Font().SetName(u"Courier New");
    auto* panel = new TPanel(&Form);
    panel->SetParent(&Form);
    // The three buttons hold 0 to 2.
    EXPECT_EQ(panel->GetTabOrder(), 3);
    EXPECT_EQ(panel->Font().GetName(), u"Courier New");
    EXPECT_TRUE(panel->GetParentFlag(pvFont));
    // False on a fresh panel, and taken from the window on placing. The colour below was not
    // following and stays as it was.
    EXPECT_TRUE(panel->GetCtl3D());
    EXPECT_EQ(panel->GetColor(), clBtnFace);
}

TEST_F(ControlTest, FreeingMovesTheTabPlacesBehindUp) {
    // The button leaves the form's lists as it goes; the one behind it moves from place 2 to place
    // 1.
    delete Buttons[1];
    EXPECT_EQ(Buttons[0]->GetTabOrder(), 0);
    EXPECT_EQ(Buttons[2]->GetTabOrder(), 1);
    EXPECT_EQ(Form.ControlCount(), 2);
}

TEST_F(ControlTest, SettingTabOrder) {
    struct Case {
        const char* name;
        std::int32_t value;
        std::int32_t place;
    };
    // The value is cut to 16 signed bits first and then limited to the places there are. 65537
    // becomes 1, 65535 becomes -1 and so counts as 0, and 40 ends at 2, the last place of three
    // buttons.
    const Case cases[] = {
        {"first", 0, 0},  {"negative counts as 0", -5, 0}, {"beyond the last", 40, 2},
        {"middle", 1, 1}, {"low 16 bits", 65536 + 1, 1},   {"65535 is -1", 65535, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the button back at the end, so that a case does not start from the result of the
        // one before.
        Buttons[2]->SetTabOrder(2);
        Buttons[2]->SetTabOrder(c.value);
        EXPECT_EQ(Buttons[2]->GetTabOrder(), c.place);
    }
}

TEST_F(ControlTest, TabOrderIsOnlyRememberedWhileApplying) {
    Buttons[2]->SetLoading(true);
    Buttons[2]->SetTabOrder(0);
    // The wish is noted, but the order does not move before the parent is loaded.
    EXPECT_EQ(Buttons[2]->GetTabOrder(), 2);
    TButton loose(nullptr);
    loose.SetTabOrder(0);
    // Without a parent there is no order to take a place in.
    EXPECT_EQ(loose.GetTabOrder(), -1);
}

TEST_F(ControlTest, ColorFollowsTheParent) {
    auto* panel = new TPanel(&Form);
    panel->SetParent(&Form);
    // Outside loading, setting the flag fetches the parent's colour at once.
    panel->SetParentFlag(pvColor, true);
    EXPECT_EQ(panel->GetColor(), clBtnFace);
    panel->SetColor(clBtnFace);
    EXPECT_TRUE(panel->GetParentFlag(pvColor)) << "the same value changes nothing";
    // A different value makes the colour the panel's own and so ends the following.
    panel->SetColor(255);
    EXPECT_FALSE(panel->GetParentFlag(pvColor));
    panel->SetParentFlag(pvColor, true);
    EXPECT_EQ(panel->GetColor(), clBtnFace);
    EXPECT_TRUE(panel->GetParentFlag(pvColor));
    Form.SetColor(clWhite);
    EXPECT_EQ(panel->GetColor(), clWhite) << "a following value follows the parent's changes";
    panel->SetParentFlag(pvColor, false);
    // Clearing the flag keeps the value last taken; the panel's earlier own colour, 255, does not
    // come back.
    EXPECT_EQ(panel->GetColor(), clWhite);
}

TEST_F(ControlTest, FlagSetWhileApplyingWaitsForLoaded) {
    auto* panel = new TPanel(&Form);
    panel->SetParent(&Form);
    panel->SetColor(255);
    panel->SetLoading(true);
    // The flag is stored now, but the colour is not fetched yet.
    panel->SetParentFlag(pvColor, true);
    EXPECT_EQ(panel->GetColor(), 255);
    // Carries out what was put off and ends the loading state.
    panel->Loaded();
    EXPECT_EQ(panel->GetColor(), clBtnFace);
    EXPECT_FALSE(panel->Loading());
}

TEST_F(ControlTest, FontChangeClearsParentFont) {
    auto* panel = new TPanel(&Form);
    panel->SetParent(&Form);
    // Writes the colour it already has, which is no change and so must not count as a font of its
    // own.
    panel->Font().SetColor(panel->Font().GetColor());
    EXPECT_TRUE(panel->GetParentFlag(pvFont));
    panel->Font().SetColor(clRed);
    EXPECT_FALSE(panel->GetParentFlag(pvFont));
    // Replaces the red font with the window's. That in turn changes the panel's font, and this
    // change must not clear the flag that has just been set.
    panel->SetParentFlag(pvFont, true);
    EXPECT_EQ(panel->Font().GetColor(), clWindowText);
    EXPECT_TRUE(panel->GetParentFlag(pvFont));
}

TEST(Control, OtherFollowingValues) {
    TForm form(nullptr);
    form.SetShowHint(true);
    form.SetBiDiMode(bdRightToLeft);
    form.SetDoubleBuffered(true);
    form.SetTabletOptions(SetOf(toFlicks));
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    EXPECT_TRUE(panel->GetShowHint());
    EXPECT_EQ(panel->GetBiDiMode(), bdRightToLeft);
    EXPECT_TRUE(panel->GetDoubleBuffered());
    EXPECT_EQ(panel->GetTabletOptions(), SetOf(toFlicks));
    // A value that differs from the parent's ends the following here too, as with colour and font.
    panel->SetTabletOptions(SetOf(toPressAndHold));
    EXPECT_FALSE(panel->GetParentFlag(pvTabletOptions));
    panel->SetCtl3D(false);
    EXPECT_FALSE(panel->GetParentFlag(pvCtl3D));
}

TEST(Control, ConstraintsLimitTheBounds) {
    struct Case {
        const char* name;
        std::int32_t maxWidth, minWidth, width, expected;
    };
    // Zero stands for no limit. In the last row the minimum of 200 is set first and then lowered
    // to 100 by the smaller maximum, so a width of 150 ends at 100.
    const Case cases[] = {
        {"no limit", 0, 0, 500, 500},
        {"maximum lowers", 100, 0, 500, 100},
        {"minimum raises", 0, 50, 10, 50},
        {"maximum wins", 100, 200, 150, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPanel panel(nullptr);
        panel.Constraints().SetMinWidth(c.minWidth);
        panel.Constraints().SetMaxWidth(c.maxWidth);
        panel.SetWidth(c.width);
        EXPECT_EQ(panel.GetWidth(), c.expected);
    }
}

TEST(Control, SmallerMaximumLowersTheMinimum) {
    TPanel panel(nullptr);
    panel.Constraints().SetMinHeight(50);
    panel.Constraints().SetMaxHeight(20);
    EXPECT_EQ(panel.Constraints().GetMinHeight(), 20);
    // Zero lifts the maximum. Taken as a number, it would pull the minimum down to 0 as well.
    panel.Constraints().SetMaxHeight(0);
    EXPECT_EQ(panel.Constraints().GetMinHeight(), 20);
}

TEST(Control, NewConstraintsApplyToTheCurrentBounds) {
    TPanel panel(nullptr);
    // The fresh width of 185 is cut at once, without a call to SetWidth.
    panel.Constraints().SetMaxWidth(100);
    EXPECT_EQ(panel.GetWidth(), 100);
}

TEST(Control, AlignSetsNaturalAnchors) {
    struct Case {
        TAlign align;
        TAnchors anchors;
    };
    // An aligned control is anchored to the edges it touches: alTop to the left, top and right
    // ones. Without an edge of its own, as with alCustom and alNone, it falls back to left and
    // top.
    const Case cases[] = {
        {alTop, SetOf(akLeft, akTop, akRight)},
        {alBottom, SetOf(akLeft, akRight, akBottom)},
        {alLeft, SetOf(akLeft, akTop, akBottom)},
        {alRight, SetOf(akTop, akRight, akBottom)},
        {alClient, AllAnchors},
        {alCustom, SetOf(akLeft, akTop)},
        {alNone, SetOf(akLeft, akTop)},
    };
    TPanel panel(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.align));
        panel.SetAnchors(SetOf(akRight));
        // Passes through another alignment first, so that the next call is a real change; the
        // anchors set above must then give way to the natural ones.
        panel.SetAlign(c.align == alNone ? alTop : alNone);
        panel.SetAlign(c.align);
        EXPECT_EQ(panel.GetAnchors(), c.anchors);
    }
}

TEST_F(ControlTest, BackToNoAlignmentRestoresTheExplicitBounds) {
    auto* panel = new TPanel(&Form);
    panel->SetParent(&Form);
    panel->SetBounds(10, 20, 30, 40);
    panel->SetAlign(alClient);
    EXPECT_EQ(panel->BoundsRect(), (TRect{0, 0, 284, 332}));
    // Filling the window moves the current bounds only, which is what makes the way back possible.
    EXPECT_EQ(panel->ExplicitBounds(), (TRect{10, 20, 30, 40}));
    panel->SetAlign(alNone);
    EXPECT_EQ(panel->BoundsRect(), (TRect{10, 20, 30, 40}));
}

TEST_F(ControlTest, WhileApplyingTheExplicitBoundsStay) {
    auto* panel = new TPanel(&Form);
    panel->SetParent(&Form);
    panel->SetLoading(true);
    panel->SetBounds(10, 20, 30, 40);
    // While loading, SetBounds changes the current bounds but leaves the explicit ones at their
    // fresh values.
    EXPECT_EQ(panel->ExplicitBounds(), (TRect{0, 0, 185, 41}));
    panel->SetAlign(alClient);
    panel->SetAlign(alNone);
    EXPECT_EQ(panel->BoundsRect(), (TRect{0, 0, 284, 332})) << "no explicit bounds again while applying";
}

TEST_F(ControlTest, BottomAlignedAndTopAnchoredStretches) {
    auto* memo = new TMemo(&Form);
    memo->SetParent(&Form);
    // 115 + 217 = 332, so the memo reaches exactly to the bottom of the window.
    memo->SetBounds(0, 115, 284, 217);
    memo->SetAlign(alBottom);
    memo->SetAnchors(AllAnchors);
    struct Case {
        std::int32_t width, height;
        TRect memo;
    };
    // The top edge stays at 115 and the height takes the rest: 500 - 115 = 385. A window of 100
    // ends above the memo's top, and the height stops at 0 instead of turning negative. The cases
    // run one after the other on the same window, so growing and shrinking both occur.
    const Case cases[] = {{284, 500, {0, 115, 284, 385}}, {400, 332, {0, 115, 400, 217}}, {284, 100, {0, 115, 284, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Form.SetClientWidth(c.width);
        Form.SetClientHeight(c.height);
        EXPECT_EQ(memo->BoundsRect(), c.memo);
        EXPECT_EQ(Buttons[0]->BoundsRect(), (TRect{0, 0, 75, 25}));
    }
}

TEST_F(ControlTest, RightAnchoredKeepsItsDistance) {
    auto* panel = new TPanel(&Form);
    panel->SetParent(&Form);
    panel->SetBounds(100, 10, 100, 50);
    panel->SetAnchors(SetOf(akTop, akRight));
    Form.SetClientWidth(384);
    // The right edge at 200 leaves 84 to the window's edge at 284. With a width of 384 it moves to
    // 300, and the left edge to 200.
    EXPECT_EQ(panel->BoundsRect(), (TRect{200, 10, 100, 50}));
    EXPECT_EQ(panel->ExplicitBounds(), (TRect{100, 10, 100, 50}));
}

TEST_F(ControlTest, NameCopiesIntoAnEqualCaption) {
    auto* panel = new TPanel(&Form);
    panel->SetName("Panel1");
    // Name and caption were both empty, so the caption counts as equal and goes along with the
    // name.
    EXPECT_EQ(panel->GetCaption(), u"Panel1");
    panel->SetCaption(u"Other");
    panel->SetName("Panel2");
    EXPECT_EQ(panel->GetCaption(), u"Other");
    // Makes the caption equal to the name again, so that the loading state alone keeps it from
    // following.
    panel->SetCaption(u"Panel2");
    panel->SetLoading(true);
    panel->SetName("Panel3");
    EXPECT_EQ(panel->GetCaption(), u"Panel2");
}

TEST_F(ControlTest, ObserverSeesTheChanges) {
    TRecorder recorder;
    auto* panel = new TPanel(&Form);
    // Added before the placing, so the changes that SetParent brings are recorded too.
    panel->AddObserver(recorder);
    panel->SetParent(&Form);
    panel->SetLeft(5);
    panel->SetCaption(u"x");
    panel->SetColor(255);
    panel->Font().SetHeight(-20);
    panel->SetVisible(false);
    // Placed last, the panel is already in front; the notice comes all the same.
    Form.BringToFront(*panel);
    panel->Update();
    // Freed here, as the form outlives the recorder and would otherwise report the panel's end to
    // an observer that is gone.
    delete panel;
    // Placing it takes the window's Ctl3D first.
    const std::vector<TChange> expected = {TChange::Appearance, TChange::Parent,    TChange::Bounds,  TChange::Caption,
                                           TChange::Color,      TChange::Font,      TChange::Visible, TChange::ZOrder,
                                           TChange::Repaint,    TChange::Destroying};
    EXPECT_EQ(recorder.Changes, expected);
}

TEST_F(ControlTest, NewParentHearsOfItsChild) {
    TRecorder recorder;
    Form.AddObserver(recorder);
    auto* panel = new TPanel(&Form);
    panel->SetParent(&Form);
    // Setting the same parent again is no change and brings no second notice.
    panel->SetParent(&Form);
    // The recorder ends with the test body, before the form does.
    Form.RemoveObserver(recorder);
    EXPECT_EQ(std::count(recorder.Changes.begin(), recorder.Changes.end(), TChange::ChildAdded), 1);
}

TEST_F(ControlTest, StackingOrderIsPlacementOrder) {
    auto* panel = new TPanel(&Form);
    panel->SetParent(&Form);
    // Index 0 is the back and the last index the front, so a newly placed control lies over the
    // others.
    EXPECT_EQ(Form.Controls(3), panel);
    Form.SendToBack(*panel);
    EXPECT_EQ(Form.Controls(0), panel);
    EXPECT_EQ(panel->GetTabOrder(), 3) << "the stacking order is not the tab order";
}

TEST(Control, CursorKeepsLow16Bits) {
    TPanel panel(nullptr);
    // 65514 read as a signed 16-bit number is -22; 70000 becomes 4464.
    panel.SetCursor(65536 - 22);
    EXPECT_EQ(panel.GetCursor(), -22);
    panel.SetDragCursor(70000);
    EXPECT_EQ(panel.GetDragCursor(), 70000 - 65536);
}

TEST(Control, ClickRaisesOnClick) {
    TButton button(nullptr);
    TComponent* sender = nullptr;
    button.SetEvent("OnClick", [&](TComponent* s) { sender = s; });
    button.Click();
    EXPECT_EQ(sender, &button);
    // An empty handler takes the old one away.
    button.SetEvent("OnClick", {});
    EXPECT_FALSE(button.GetEvent("OnClick"));
}

TEST(Control, ReferenceIsClearedWhenTheReferencedGoes) {
    TPanel panel(nullptr);
    auto* menu = new TComponent(nullptr);
    // One component serves both references, and its end has to clear both, though it shares no
    // owner with the panel.
    panel.SetPopupMenu(menu);
    panel.SetCustomHint(menu);
    delete menu;
    EXPECT_EQ(panel.GetPopupMenu(), nullptr);
    EXPECT_EQ(panel.GetCustomHint(), nullptr);
}

TEST(Panel, RefusedValuesKeepTheOldOne) {
    TPanel panel(nullptr);
    // Refused values are dropped without an error: a bevel of 0, a negative border, and a border
    // style that the panel does not take.
    panel.SetBevelWidth(0);
    panel.SetBorderWidth(-1);
    panel.SetBorderStyle(bsSizeable);
    EXPECT_EQ(panel.GetBevelWidth(), 1);
    EXPECT_EQ(panel.GetBorderWidth(), 0);
    EXPECT_EQ(panel.GetBorderStyle(), bsNone);
}

TEST(Memo, LinesAreTheText) {
    TMemo memo(nullptr);
    memo.Lines().Add(u"Memo1");
    // An added line brings its own line break, even as the last one.
    EXPECT_EQ(memo.GetText(), u"Memo1\r\n");
    memo.SetText(u"a\r\nb\nc\rd");
    // CR LF, LF and CR each end a line, and the pair counts as one break.
    EXPECT_EQ(memo.Lines().Count(), 4);
    EXPECT_EQ(memo.Lines().Strings(3), u"d");
    memo.SetText(u"x\r\n");
    // A break at the end closes the line and does not open an empty one.
    EXPECT_EQ(memo.Lines().Count(), 1);
    memo.SetScrollBars(ssBoth);
    // The horizontal bar that ssBoth brings goes with unwrapped lines.
    EXPECT_FALSE(memo.WrapsLines());
}

TEST(Control, RememberedTabOrdersAreArrangedWhenTheParentIsLoaded) {
    TPanel panel(nullptr);
    TButton* buttons[3];
    for (auto*& button : buttons) {
        button = new TButton(&panel);
        button->SetParent(&panel);
        // Set after placing, so the buttons already hold the places 0 to 2 and their wishes are
        // merely noted.
        button->SetLoading(true);
    }
    buttons[2]->SetTabOrder(0);
    buttons[0]->SetTabOrder(2);
    EXPECT_EQ(buttons[2]->GetTabOrder(), 2);
    panel.SetLoading(true);
    // The parent arranges the noted wishes together, so the order in which they came in does not
    // matter. The middle button had no wish and keeps place 1.
    panel.Loaded();
    EXPECT_EQ(buttons[2]->GetTabOrder(), 0);
    EXPECT_EQ(buttons[1]->GetTabOrder(), 1);
    EXPECT_EQ(buttons[0]->GetTabOrder(), 2);
}
