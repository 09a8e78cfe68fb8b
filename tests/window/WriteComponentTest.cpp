/*
 * Checks the exact bytes that WriteComponent produces for a panel. An expected description is
 * assembled entry by entry with TDescriptionBuilder and compared as a whole with the written one,
 * so the order of entries matters as much as their values. Panels come either from the form's
 * stored layout or from FreshPanel, and the tests change one thing at a time to show which entries
 * a change adds. Values still at their defaults are left out, which is why most expectations are
 * short.
 */
#include "DescriptionBuilder.h"
#include "PanelFixture.h"

#include "paneldesc/components/ReferencedComponents.h"

using WriteComponentTest = PanelFixture;

TEST_F(WriteComponentTest, WindowPanelGivesTheEightEntries) {
    // The entries are listed in the order in which they are written; the builder does not sort
    // them, so moving a line here changes the expected bytes.
    std::string expected = TDescriptionBuilder("Panel1")
                               .Int("Left", 144)
                               .Int("Top", 16)
                               .Int("Width", 114)
                               .Int("Height", 89)
                               .Str("Caption", u"Panel1")
                               .Int("Color", 16744448)
                               .Bool("ParentBackground", false)
                               .Int("TabOrder", 2)
                               .End();
    EXPECT_EQ(Written(*Form->Panel1), expected);
    // Left is vaInt16, Caption a vaString, Color a vaInt32.
    EXPECT_NE(expected.find(std::string("\x04Left\x03\x90\x00", 8)), std::string::npos);
    // An entry is a length byte, the name, a type byte and the value. The literal is split after
    // \x07 because the C and a of Caption are hex digits and would be read as part of the escape.
    EXPECT_NE(expected.find("\x07"
                            "Caption\x06\x06Panel1"),
              std::string::npos);
}

TEST_F(WriteComponentTest, WritingAppendsAtThePosition) {
    TMemoryStream stream;
    stream.WriteBuffer("xy", 2);
    // Writing starts at position 2, behind the bytes already there, and leaves the position at the
    // end, so several components can follow one another in a stream.
    WriteComponent(stream, *Form->Panel1);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(StreamBytes(stream).substr(0, 6), "xyTPF0");
}

TEST(WriteComponentScaled, ScaledMarginsAreWrittenAfterHeight) {
    TApplication app;
    TScreenMetrics metrics;
    metrics.PixelsPerInch = 120;
    // A fixed answer replaces the real measurement, so the scale of 17/13 does not depend on the
    // fonts installed.
    metrics.MeasureTextHeight = [](const TFont&) { return 17; };
    auto* form = new TForm1(&app, metrics);
    TMemoryStream stream;
    WriteComponent(stream, *form->Panel1);
    // The bounds are the scaled ones, for example 114 * 17 / 13 = 149.1 and so 149. The margins
    // appear only here: scaling moves them to 4, away from their default, whereas the unscaled
    // panel writes none.
    std::string expected = TDescriptionBuilder("Panel1")
                               .Int("Left", 188)
                               .Int("Top", 21)
                               .Int("Width", 149)
                               .Int("Height", 116)
                               .Int("Margins.Left", 4)
                               .Int("Margins.Top", 4)
                               .Int("Margins.Right", 4)
                               .Int("Margins.Bottom", 4)
                               .Str("Caption", u"Panel1")
                               .Int("Color", 16744448)
                               .Bool("ParentBackground", false)
                               .Int("TabOrder", 2)
                               .End();
    EXPECT_EQ(StreamBytes(stream), expected);
}

TEST_F(WriteComponentTest, FreshPlacedPanel) {
    TPanel& panel = FreshPanel();
    // Position and size are written even when they are zero. The name is empty, and the tab order
    // is 3 because three other controls hold 0 to 2.
    EXPECT_EQ(Written(panel), TDescriptionBuilder("")
                                  .Int("Left", 0)
                                  .Int("Top", 0)
                                  .Int("Width", 185)
                                  .Int("Height", 41)
                                  .Int("TabOrder", 3)
                                  .End());
}

// Each case changes the fresh panel and names the entries written between Height and TabOrder.
TEST_F(WriteComponentTest, StoredRulesAndDefaults) {
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no owning wrappers.
    struct Case {
        const char* name;
        void (*change)(TPanel&);
        void (*entries)(TDescriptionBuilder&);
        // Touch and Visible come after TabOrder.
        bool afterTabOrder = false;
    };
    const Case cases[] = {
        {"font colour makes the font stored", [](TPanel& p) { p.Font().SetColor(clRed); },
         [](TDescriptionBuilder& b) {
             // Changing the colour alone detaches the font from the parent. The font is then
             // written in full, including the height and name that were not touched, and
             // ParentFont follows as false.
             b.Ident("Font.Charset", "DEFAULT_CHARSET")
                 .Ident("Font.Color", "clRed")
                 .Int("Font.Height", -11)
                 .Str("Font.Name", u"Tahoma")
                 .Set("Font.Style", {})
                 .Bool("ParentFont", false);
         }},
        {"natural anchors of alTop are not stored",
         [](TPanel& p) {
             p.SetAlign(alTop);
             // The explicit bounds are set to the aligned ones so that they do not differ and no
             // Explicit entries appear. ExplicitBoundsOfAnAlignedPanel shows the output without
             // this step.
             p.SetExplicitBounds(p.BoundsRect());
         },
         [](TDescriptionBuilder& b) { b.Ident("Align", "alTop"); }},
        {"alClient with default anchors: stored but not written",
         [](TPanel& p) {
             p.SetAlign(alClient);
             // Left and top are not the natural anchors for alClient, so they count as stored, but
             // they equal the default value and are therefore dropped when written.
             p.SetAnchors(SetOf(akLeft, akTop));
             p.SetExplicitBounds(p.BoundsRect());
         },
         [](TDescriptionBuilder& b) { b.Ident("Align", "alClient"); }},
        {"anchors other than natural", [](TPanel& p) { p.SetAnchors(SetOf(akLeft, akBottom)); },
         [](TDescriptionBuilder& b) {
             // The set is written in full and not as a difference from the default, so akLeft is
             // repeated although only the other anchor is new.
             b.Set("Anchors", {"akLeft", "akBottom"});
         }},
        {"cursor with two names", [](TPanel& p) { p.SetCursor(-22); },
         [](TDescriptionBuilder& b) { b.Ident("Cursor", "crSizeAll"); }},
        {"cursor without name", [](TPanel& p) { p.SetCursor(5); }, [](TDescriptionBuilder& b) { b.Int("Cursor", 5); }},
        {"named colour", [](TPanel& p) { p.SetColor(255); }, [](TDescriptionBuilder& b) { b.Ident("Color", "clRed"); }},
        {"colour following the parent", [](TPanel& p) { p.SetParentFlag(pvColor, true); },
         [](TDescriptionBuilder& b) { b.Bool("ParentColor", true); }},
        {"own Ctl3D", [](TPanel& p) { p.SetCtl3D(false); },
         [](TDescriptionBuilder& b) { b.Bool("Ctl3D", false).Bool("ParentCtl3D", false); }},
        {"own show hint", [](TPanel& p) { p.SetShowHint(true); },
         [](TDescriptionBuilder& b) { b.Bool("ParentShowHint", false).Bool("ShowHint", true); }},
        {"own tablet options",
         [](TPanel& p) {
             p.Touch();
             // Setting the options also stops the panel from following its parent, so a single
             // change yields two entries, the parent flag first.
             p.SetTabletOptions(SetOf(toFlicks));
         },
         [](TDescriptionBuilder& b) {
             b.Bool("Touch.ParentTabletOptions", false).Set("Touch.TabletOptions", {"toFlicks"});
         },
         true},
        {"gestures", [](TPanel& p) { p.Touch().SetInteractiveGestures(0); },
         [](TDescriptionBuilder& b) { b.Set("Touch.InteractiveGestures", {}); }, true},
        {"constraints and padding",
         [](TPanel& p) {
             p.Constraints().SetMinWidth(300);
             p.Padding().SetTop(2);
         },
         [](TDescriptionBuilder& b) { b.Int("Constraints.MinWidth", 300).Int("Padding.Top", 2); }},
        {"strings and events",
         [](TPanel& p) {
             p.SetHint(u"tip");
             // A handler assigned from code leaves no trace in the output: only the hint is
             // expected below.
             p.SetEvent("OnClick", [](TComponent*) {});
         },
         [](TDescriptionBuilder& b) { b.Str("Hint", u"tip"); }},
        {"enumerations",
         [](TPanel& p) {
             p.SetBevelOuter(bvNone);
             p.SetBorderStyle(bsSingle);
             // Visible is not listed among the entries of this case, because it belongs after
             // TabOrder; the loop adds it there.
             p.SetVisible(false);
         },
         [](TDescriptionBuilder& b) { b.Ident("BevelOuter", "bvNone").Ident("BorderStyle", "bsSingle"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new panel for each case keeps one change from showing up in the next.
        TPanel& panel = FreshPanel();
        c.change(panel);
        TDescriptionBuilder expected("");
        // The bounds are read after the change, since an alignment or a minimum width of 300 on a
        // panel 185 wide can alter them.
        TRect r = panel.BoundsRect();
        expected.Int("Left", r.Left).Int("Top", r.Top).Int("Width", r.Width).Int("Height", r.Height);
        if (!c.afterTabOrder) c.entries(expected);
        // From here on the steps follow the order of writing: the entries of most cases come
        // before TabOrder, the Touch ones after it, and Visible after that.
        expected.Int("TabOrder", 3);
        if (c.afterTabOrder) c.entries(expected);
        if (!panel.GetVisible()) expected.Bool("Visible", false);
        EXPECT_EQ(Written(panel), expected.End());
        // Without this the old panel would keep its place among the children, and the next one
        // would not get tab order 3.
        delete &panel;
    }
}

TEST_F(WriteComponentTest, ExplicitBoundsOfAnAlignedPanel) {
    TPanel& panel = FreshPanel();
    panel.SetBounds(10, 20, 30, 40);
    // Aligning after SetBounds leaves 10, 20, 30, 40 as the explicit bounds. The panel then moves
    // to the right edge, 284 - 30 = 254, and fills the height of 115 above the memo. Its width
    // stays 30, so ExplicitWidth is not written while the other three are.
    panel.SetAlign(alRight);
    std::string expected = TDescriptionBuilder("")
                               .Int("Left", 254)
                               .Int("Top", 0)
                               .Int("Width", 30)
                               .Int("Height", 115)
                               .Ident("Align", "alRight")
                               .Int("TabOrder", 3)
                               .Int("ExplicitLeft", 10)
                               .Int("ExplicitTop", 20)
                               .Int("ExplicitHeight", 40)
                               .End();
    EXPECT_EQ(Written(panel), expected);
}

// How a reference is written depends on who owns the component it points to: the bare name when
// the panel itself owns it, the owner's name and a dot in front when the form does, and the name
// followed by .Owner when it has no owner.
TEST_F(WriteComponentTest, ReferenceNames) {
    TPanel& panel = FreshPanel();
    panel.SetName("Panel1");
    auto* ownHint = new TCustomHint(&panel);
    ownHint->SetName("Hint1");
    auto* formMenu = new TPopupMenu(Form);
    formMenu->SetName("Menu1");
    panel.SetCustomHint(ownHint);
    panel.SetPopupMenu(formMenu);
    // This one lives on the stack with no owner, so nothing else deletes it. It goes at the end of
    // the test body, before the fixture's form.
    TCustomGestureManager loose(nullptr);
    loose.SetName("Gestures");
    panel.SetGestureManager(&loose);
    std::string written = Written(panel);
    // The type byte \x07 marks an identifier, and a length byte comes before its text, here 5 for
    // Hint1. The literal is split because the C of CustomHint would extend the hex escape.
    EXPECT_NE(written.find("\x0A"
                           "CustomHint\x07\x05Hint1"),
              std::string::npos);
    // The length 0x0B is 11, the size of Form1.Menu1 with its qualifier.
    EXPECT_NE(written.find("\x09PopupMenu\x07\x0B"
                           "Form1.Menu1"),
              std::string::npos);
    EXPECT_NE(written.find("\x14Touch.GestureManager\x07\x0EGestures.Owner"), std::string::npos);
    // A reference is stored by name alone, so clearing the name removes the whole entry although
    // the panel still refers to the object.
    loose.SetName("");
    EXPECT_EQ(Written(panel).find("GestureManager"), std::string::npos) << "an unnamed component is not written";
}
