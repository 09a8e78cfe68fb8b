/*
 * Builds binary descriptions, applies them to a panel with ReadComponent and checks the name,
 * properties, references and errors that result. The header names the panel first, the entries are
 * then applied in order, and finishing steps resolve references and end the loading state. An
 * error stops this where it stands, with nothing undone. ReadComponentTest starts with a fresh,
 * unnamed panel, RestoreTest with the panel of the design.
 */
#include "DescriptionBuilder.h"
#include "PanelFixture.h"

#include "paneldesc/components/ReferencedComponents.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"

#include <mutex>

namespace {

class ReadComponentTest : public PanelFixture {
protected:
    // The base class is complete at this point, so Form exists. FreshPanel also frees the design's
    // panel, which makes the name Panel1 available to the descriptions.
    ReadComponentTest() : Panel(FreshPanel()) {}
    // Valid until FreshPanel is called again after this panel has become Form->Panel1, since that
    // call frees it. The tests that loop leave it unnamed and use panels of their own.
    TPanel& Panel;
};

// Builds the full message of a refused entry: component name, dot, path, then the inner message,
// as in "Panel1.Left の読み取り中のエラー : プロパティ値が無効です".
std::string Failure(std::string_view name, std::string_view path, std::string_view message) {
    return Format(Messages::SPropertyException, {name, ".", path, message});
}

using RestoreTest = PanelFixture;

} // namespace

TEST_F(RestoreTest, RestoringTheWrittenPanel) {
    std::string first = Written(*Form->Panel1);
    TPanel& restored = FreshPanel();
    Apply(first, restored);
    EXPECT_EQ(Form->Panel1, &restored);
    EXPECT_EQ(restored.BoundsRect(), (TRect{144, 16, 114, 89}));
    EXPECT_EQ(restored.GetCaption(), u"Panel1");
    EXPECT_EQ(restored.GetColor(), 16744448);
    EXPECT_FALSE(restored.GetParentBackground());
    EXPECT_FALSE(restored.Loading());
    EXPECT_EQ(restored.GetTabOrder(), 3);
    std::string second = Written(restored);
    std::string expected = first;
    // TabOrder is the last entry, so its one-byte value stands just before the two list ends that
    // close the description.
    expected[expected.size() - 3] = 3;
    EXPECT_EQ(second, expected) << "the same but for TabOrder 3";
    // The restored panel was already last in the tab order, so a second round gives the same
    // bytes.
    TPanel& again = FreshPanel();
    Apply(second, again);
    EXPECT_EQ(Written(again), second);
}

TEST_F(ReadComponentTest, ClassNameIsIgnored) {
    // The object to fill already exists, so the class in the header is not needed to create one.
    Apply(TDescriptionBuilder("Panel1", "TButton").Int("Left", 7).End(), Panel);
    EXPECT_EQ(Form->Panel1, &Panel);
    EXPECT_EQ(Panel.GetLeft(), 7);
}

TEST_F(ReadComponentTest, HeaderFlagsAreIgnored) {
    TDescriptionBuilder builder("ignored");
    // The signature is added by hand, because WritePrefixAndHeader does not write it.
    std::string bytes = "TPF0";
    TBinaryWriter writer;
    // The prefix carries two flags and the position 300, and neither may affect how the panel is
    // read.
    writer.WritePrefixAndHeader(ffInherited | ffChildPos, 300, "TPanel", "Panel1");
    writer.WriteShortString("Top");
    writer.WriteInteger(9);
    // The first list end closes the entries, the second the children.
    writer.WriteListEnd();
    writer.WriteListEnd();
    Apply(bytes + writer.Bytes(), Panel);
    EXPECT_EQ(Panel.GetName(), "Panel1");
    EXPECT_EQ(Panel.GetTop(), 9);
}

TEST_F(ReadComponentTest, HeaderNames) {
    struct Case {
        const char* name;
        const char* header;
        const char* result;
        bool isPanel1;
    };
    // Form1 is the name of the window itself, so the header's name gets a counter instead of being
    // refused. Names are compared without regard to case but stored as spelled: form1 becomes
    // form1_1, and PANEL1 still sets the form's Panel1 pointer.
    const Case cases[] = {
        {"top-level name gets a counter", "Form1", "Form1_1", false},
        {"in any case", "form1", "form1_1", false},
        {"change of case", "PANEL1", "PANEL1", true},
        {"empty", "", "", false},
        {"other", "Other", "Other", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPanel& panel = FreshPanel();
        Apply(TDescriptionBuilder(c.header).End(), panel);
        EXPECT_EQ(panel.GetName(), c.result);
        EXPECT_EQ(Form->Panel1 == &panel, c.isPanel1);
        EXPECT_EQ(panel.GetCaption(), u"") << "the caption does not follow the name";
        // FreshPanel frees only the panel that Form->Panel1 designates, so panels with other names
        // have to be deleted here.
        delete &panel;
    }
}

TEST_F(ReadComponentTest, CounterSkipsNamesInUse) {
    // Owned by App, next to the window, this panel occupies Form1_1 and the counter has to go on
    // to 2.
    auto* second = new TPanel(&App);
    second->SetName("Form1_1");
    Apply(TDescriptionBuilder("Form1").End(), Panel);
    EXPECT_EQ(Panel.GetName(), "Form1_2");
}

TEST_F(ReadComponentTest, RefusedNames) {
    struct Case {
        const char* header;
        const char* message;
    };
    // The first two clash, in any case, with controls the window owns; the other two are not valid
    // identifiers.
    const Case cases[] = {
        {"Memo1", "コンポーネント名 Memo1 はすでに使われています"},
        {"button1", "コンポーネント名 button1 はすでに使われています"},
        {"1abc", "コンポーネント名に ''1abc'' は使えません"},
        {"a-b", "コンポーネント名に ''a-b'' は使えません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_THROW_MSG(Apply(TDescriptionBuilder(c.header).Int("Left", 5).End(), Panel), EComponentError, c.message);
        // The panel stays unnamed after a refusal, so the same one serves for all cases.
        EXPECT_EQ(Panel.GetName(), "");
        EXPECT_EQ(Panel.GetLeft(), 0) << "no entry is applied";
    }
}

TEST_F(ReadComponentTest, NoSignature) {
    // The string passed on ends at the literal's first NUL, which does not matter here: the
    // signature is refused before anything behind it counts.
    EXPECT_THROW_MSG(Apply("TPF1\x06TPanel\x00\x00\x00", Panel), EReadError, "ストリーム形式が無効です");
}

TEST_F(ReadComponentTest, FailingEntries) {
    struct Case {
        const char* name;
        // The last two cases are written out as 25 bytes: 4 for the signature, 7 for each of the
        // two names, then the entry. For the truncated value that is 5 bytes for Left, a kind byte
        // and one byte of a value that needs more.
        std::string bytes;
        std::string message;
    };
    auto panel1 = [] { return TDescriptionBuilder("Panel1"); };
    // A failure is reported under the name the panel has at that moment, or under its class,
    // TPanel, while it has none. The outer message gives the entry's whole path. The inner one
    // gives only the missing part if an earlier part was found (Foo for Font.Foo), but the whole
    // path if the first part is unknown (Foo.Bar).
    const Case cases[] = {
        {"string for an integer", panel1().Int("Top", 4).Str("Left", u"x").Int("Width", 9).End(),
         Failure("Panel1", "Left", "プロパティ値が無効です")},
        {"unnamed panel", TDescriptionBuilder("").Str("Left", u"x").End(),
         Failure("TPanel", "Left", "プロパティ値が無効です")},
        {"unknown identifier for a Boolean", panel1().Ident("Visible", "Yes").End(),
         Failure("Panel1", "Visible", "プロパティ値が無効です")},
        {"colour without name", panel1().Ident("Color", "clCrimson").End(),
         Failure("Panel1", "Color", "プロパティ値が無効です")},
        {"names on an integer without names", panel1().Ident("Left", "clRed").End(),
         Failure("Panel1", "Left", "プロパティ値が無効です")},
        {"set with a foreign member", panel1().Set("Anchors", {"akLeft", "akFoo", "akTop"}).Int("Left", 1).End(),
         Failure("Panel1", "Anchors", "プロパティ値が無効です")},
        {"unknown property", panel1().Int("Foo", 1).End(), Failure("Panel1", "Foo", "プロパティ Foo は存在しません")},
        {"unknown sub-property", panel1().Int("Font.Foo", 1).End(),
         Failure("Panel1", "Font.Foo", "プロパティ Foo は存在しません")},
        {"unknown first part", panel1().Int("Foo.Bar", 1).End(),
         Failure("Panel1", "Foo.Bar", "プロパティ Foo.Bar は存在しません")},
        {"path through an integer", panel1().Int("Left.X", 1).End(),
         Failure("Panel1", "Left.X", "プロパティのパスが無効です")},
        {"path through an empty reference", panel1().Int("PopupMenu.Tag", 1).End(),
         Failure("Panel1", "PopupMenu.Tag", "プロパティのパスが無効です")},
        {"handler by name", panel1().Ident("OnClick", "Button1Click").End(),
         Failure("Panel1", "OnClick", "プロパティ値が無効です")},
        {"design size of one integer", panel1().List("DesignSize", {10}).End(),
         Failure("Panel1", "DesignSize", "プロパティ値が無効です")},
        {"design size of three integers", panel1().List("DesignSize", {10, 20, 30}).End(),
         Failure("Panel1", "DesignSize", "プロパティ値が無効です")},
        {"is-control as a number", panel1().Int("IsControl", 1).End(),
         Failure("Panel1", "IsControl", "プロパティ値が無効です")},
        {"a wider border style", panel1().Ident("BorderStyle", "bsSizeable").End(),
         Failure("Panel1", "BorderStyle", "プロパティ値が無効です")},
        {"a whole sub-object", panel1().Nil("Font").End(), Failure("Panel1", "Font", "プロパティ値が無効です")},
        {"64-bit integer", panel1().Int("Left", std::int64_t(1) << 40).End(),
         Failure("Panel1", "Left", "プロパティ値が無効です")},
        {"string of another kind for a string", panel1().Int("Caption", 3).End(),
         Failure("Panel1", "Caption", "プロパティ値が無効です")},
        {"truncated value", std::string("TPF0\x06TPanel\x06Panel1\x04Left\x03\x90", 25),
         Failure("Panel1", "Left", "ストリームからの読み取りエラー")},
        {"unknown value kind",
         std::string("TPF0\x06TPanel\x06Panel1\x03"
                     "Foo\x63\x00\x00",
                     25),
         Failure("Panel1", "Foo", "ストリーム形式が無効です")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own panel, because a failed one stays partly filled and loading.
        TPanel& panel = FreshPanel();
        EXPECT_THROW_MSG(Apply(c.bytes, panel), EReadError, c.message);
        EXPECT_TRUE(panel.Loading()) << "the finishing steps do not run";
        // 185 is the width a panel is created with; the first case has a Width entry of 9 behind
        // the one that fails.
        EXPECT_EQ(panel.GetWidth(), 185) << "later entries are not applied";
        EXPECT_EQ(panel.GetLeft(), 0);
        delete &panel;
    }
}

TEST_F(ReadComponentTest, EntriesBeforeAFailureStayApplied) {
    EXPECT_THROW(Apply(TDescriptionBuilder("Panel1").Int("Top", 4).Str("Left", u"x").Int("Width", 9).End(), Panel),
                 EReadError);
    // Nothing is rolled back: the name from the header and Top, which came before the refused
    // Left, both stay.
    EXPECT_EQ(Panel.GetName(), "Panel1");
    EXPECT_EQ(Form->Panel1, &Panel);
    EXPECT_EQ(Panel.GetTop(), 4);
    EXPECT_EQ(Panel.GetWidth(), 185);
}

TEST_F(ReadComponentTest, AcceptedValues) {
    struct Case {
        const char* name;
        std::string bytes;
        // A plain function pointer is enough because the checks capture nothing.
        bool (*check)(TPanel&);
    };
    auto panel1 = [] { return TDescriptionBuilder("Panel1"); };
    // Entries act in the order of the description, which decides the result where they affect each
    // other. Setting Color clears ParentColor, and ParentColor true after it brings back the
    // parent's colour. Some values are adjusted: 65535 cut to 16 signed bits is cursor -1, a
    // MaxWidth of 50 narrows the panel from 185 to 50, and alClient also sets all anchors. A Name
    // entry of Form1 is taken as it is, while the same name in the header would get a counter.
    const Case cases[] = {
        {"true in lower case", panel1().Bool("Visible", false).Ident("Visible", "true").End(),
         [](TPanel& p) { return p.GetVisible(); }},
        {"colour name in any case", panel1().Ident("Color", "clred").End(),
         [](TPanel& p) { return p.GetColor() == 255 && !p.GetParentFlag(pvColor); }},
        {"crSize in any case", panel1().Ident("Cursor", "CRSIZE").End(),
         [](TPanel& p) { return p.GetCursor() == -22; }},
        {"cursor keeps 16 bits", panel1().Int("Cursor", 65535).End(), [](TPanel& p) { return p.GetCursor() == -1; }},
        {"charset name", panel1().Ident("Font.Charset", "oem_charset").End(),
         [](TPanel& p) { return p.Font().GetCharset() == 255 && !p.GetParentFlag(pvFont); }},
        {"enumeration in any case", panel1().Ident("Align", "ALCLIENT").End(),
         [](TPanel& p) { return p.GetAlign() == alClient && p.GetAnchors() == AllAnchors; }},
        {"set becomes exactly its members", panel1().Set("BevelEdges", {"betop", "beLeft"}).End(),
         [](TPanel& p) { return p.GetBevelEdges() == SetOf(beLeft, beTop); }},
        {"empty handler", panel1().Nil("OnClick").End(), [](TPanel& p) { return !p.GetEvent("OnClick"); }},
        {"empty reference", panel1().Nil("PopupMenu").End(), [](TPanel& p) { return !p.GetPopupMenu(); }},
        {"later entry wins", panel1().Int("Left", 10).Int("Left", 20).End(),
         [](TPanel& p) { return p.GetLeft() == 20; }},
        {"font colour then ParentFont", panel1().Ident("Font.Color", "clRed").Bool("ParentFont", true).End(),
         [](TPanel& p) { return p.Font().GetColor() == clWindowText && p.GetParentFlag(pvFont); }},
        {"colour then ParentColor", panel1().Int("Color", 255).Bool("ParentColor", true).End(),
         [](TPanel& p) { return p.GetColor() == clBtnFace && p.GetParentFlag(pvColor); }},
        {"TabOrder is only remembered", panel1().Int("TabOrder", 0).End(),
         [](TPanel& p) { return p.GetTabOrder() == int(p.GetParent()->TabList().size()) - 1; }},
        {"extra entries", panel1().Int("ExplicitLeft", 5).List("DesignSize", {10, 20}).Bool("IsControl", true).End(),
         [](TPanel& p) {
             // ExplicitLeft sets one value of the explicit bounds, and the two integers of
             // DesignSize become the design width and height.
             return p.ExplicitBounds().Left == 5 && p.DesignWidth() == 10 && p.DesignHeight() == 20 && p.GetIsControl();
         }},
        {"extra entry names in any case", panel1().Int("explicitwidth", 7).End(),
         [](TPanel& p) { return p.ExplicitBounds().Width == 7; }},
        {"bounds keep the explicit bounds", panel1().Int("Left", 50).End(),
         [](TPanel& p) { return p.GetLeft() == 50 && p.ExplicitBounds().Left == 0; }},
        {"strings of every kind",
         panel1().Str("Caption", u"保存").Str("Hint", u"").Str("HelpKeyword", std::u16string(300, u'k')).End(),
         [](TPanel& p) { return p.GetCaption() == u"保存" && p.GetHelpKeyword().size() == 300; }},
        {"Name entry renames without the counter", panel1().Str("Name", u"Form1").End(),
         [](TPanel& p) { return p.GetName() == "Form1"; }},
        {"name follows through a sub-object", panel1().Int("Margins.Left", 0).Int("Constraints.MaxWidth", 50).End(),
         [](TPanel& p) { return p.Margins().GetLeft() == 0 && p.GetWidth() == 50; }},
        {"touch", panel1().Bool("Touch.ParentTabletOptions", false).Set("Touch.TabletOptions", {"toFlicks"}).End(),
         [](TPanel& p) { return p.GetTabletOptions() == SetOf(toFlicks) && !p.GetParentFlag(pvTabletOptions); }},
        {"parent tablet options again",
         panel1().Set("Touch.TabletOptions", {}).Bool("Touch.ParentTabletOptions", true).End(),
         [](TPanel& p) { return p.GetTabletOptions() == SetOf(toPressAndHold); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPanel& panel = FreshPanel();
        Apply(c.bytes, panel);
        EXPECT_TRUE(c.check(panel));
        // The counterpart to FailingEntries: the loading state ends only when the whole
        // description was applied.
        EXPECT_FALSE(panel.Loading());
        delete &panel;
    }
}

TEST_F(ReadComponentTest, NameEntryHasTheNameRules) {
    // The same clash in the header gives a bare EComponentError. As an entry it is wrapped in an
    // EReadError that names the path, with the panel still called Panel1.
    EXPECT_THROW_MSG(Apply(TDescriptionBuilder("Panel1").Str("Name", u"Memo1").End(), Panel), EReadError,
                     Failure("Panel1", "Name", "コンポーネント名 Memo1 はすでに使われています"));
}

TEST_F(ReadComponentTest, ChildrenAreRefused) {
    TDescriptionBuilder builder("Panel1");
    // EndEntries closes the panel's entry list, so what is written next is read as its first
    // child.
    TBinaryWriter& writer = builder.EndEntries();
    writer.WritePrefixAndHeader(0, 0, "TButton", "Button9");
    // Two list ends close the child's entries and children, and the third closes the panel's
    // children.
    writer.WriteListEnd();
    writer.WriteListEnd();
    writer.WriteListEnd();
    // Unlike the panel, a child would have to be created, so here the class name counts.
    EXPECT_THROW_MSG(Apply(writer.Bytes(), Panel), EClassNotFound, "クラス TButton が見つかりません");
}

TEST_F(ReadComponentTest, ReferencesResolvedWhenApplyingFinishes) {
    auto* menu = new TPopupMenu(Form);
    menu->SetName("Menu1");
    auto* hint = new TCustomHint(Form);
    hint->SetName("Hint1");
    // Read before the panel owns its hint: the hint is looked up when applying finishes.
    Apply(TDescriptionBuilder("Panel1")
              .Ident("CustomHint", "Hint2")
              .Ident("PopupMenu", "Form1.Menu1")
              .Ident("Touch.GestureManager", "Form1.Hint1")
              .End(),
          Panel);
    // A name without a dot is looked up among the components the panel owns, while a dotted one
    // starts at a top-level name, as Form1.Menu1 does.
    EXPECT_EQ(Panel.GetCustomHint(), nullptr) << "no component of that name is owned by the panel";
    EXPECT_EQ(Panel.GetPopupMenu(), menu);
    EXPECT_EQ(Panel.Touch().GetGestureManager(), nullptr) << "a component of another class leaves it empty";
    // The panel must drop its pointer when the menu is deleted, or it would be left dangling.
    delete menu;
    EXPECT_EQ(Panel.GetPopupMenu(), nullptr);
}

TEST_F(ReadComponentTest, ReferenceToAComponentOfThePanel) {
    auto* hint = new TCustomHint(&Panel);
    hint->SetName("Hint1");
    // The name hint1 finds Hint1, since case does not count here either. Owner stands for the
    // panel being read.
    Apply(TDescriptionBuilder("Panel1").Ident("CustomHint", "hint1").Ident("PopupMenu", "Owner").End(), Panel);
    EXPECT_EQ(Panel.GetCustomHint(), hint);
    EXPECT_EQ(Panel.GetPopupMenu(), nullptr) << "the panel is no popup menu";
}

TEST_F(ReadComponentTest, ReferenceToAMissingTopLevelKeepsTheValue) {
    auto* menu = new TPopupMenu(Form);
    Panel.SetPopupMenu(menu);
    // No window is called Form9, so the reference cannot be resolved and the menu set above stays.
    Apply(TDescriptionBuilder("Panel1").Ident("PopupMenu", "Form9.Menu1").End(), Panel);
    EXPECT_EQ(Panel.GetPopupMenu(), menu);
}

TEST_F(ReadComponentTest, NameLockIsFreeAfterwards) {
    EXPECT_THROW(Apply(TDescriptionBuilder("Panel1").Int("Foo", 1).End(), Panel), EReadError);
    // The read ended in an exception, and the lock must have been released on that way out too.
    // With try_to_lock a lock still held is reported instead of waited for.
    std::unique_lock lock(GlobalNameLock(), std::try_to_lock);
    EXPECT_TRUE(lock.owns_lock());
}

TEST_F(ReadComponentTest, FlagsSetWhileApplyingTakeTheParentsValueAtTheEnd) {
    Form->SetShowHint(true);
    Form->SetDoubleBuffered(true);
    // Each pair first gives the panel a false of its own and then asks for the parent's value. The
    // parent's true replaces it when applying finishes.
    Apply(TDescriptionBuilder("Panel1")
              .Bool("DoubleBuffered", false)
              .Bool("ParentDoubleBuffered", true)
              .Bool("Ctl3D", false)
              .Bool("ParentCtl3D", true)
              .End(),
          Panel);
    EXPECT_TRUE(Panel.GetDoubleBuffered());
    EXPECT_TRUE(Panel.GetCtl3D());
    // ShowHint has no entry and simply follows the window.
    EXPECT_TRUE(Panel.GetShowHint());
}

TEST_F(ReadComponentTest, PathThroughAReferencedComponent) {
    auto* menu = new TPopupMenu(Form);
    Panel.SetPopupMenu(menu);
    // The path continues into the component that PopupMenu refers to, so the entry changes the
    // menu and not the panel. With an empty reference the same path is refused, as FailingEntries
    // shows.
    Apply(TDescriptionBuilder("Panel1").Int("PopupMenu.Tag", 5).End(), Panel);
    EXPECT_EQ(menu->GetTag(), 5);
    // The panel has a Left but the menu has none: the last part is looked up in the referenced
    // component, while the error still names the panel and the whole path.
    EXPECT_THROW_MSG(Apply(TDescriptionBuilder("Panel1").Int("PopupMenu.Left", 5).End(), Panel), EReadError,
                     Failure("Panel1", "PopupMenu.Left", "プロパティ Left は存在しません"));
}

TEST_F(ReadComponentTest, StreamIsLeftBehindTheDescription) {
    std::string description = TDescriptionBuilder("Panel1").Int("Left", 3).End();
    TMemoryStream stream;
    LoadStream(stream, description + "tail");
    ReadComponent(stream, Panel);
    // Reading stops right behind the last list end and takes none of the four bytes of "tail", so
    // a caller can go on with whatever follows.
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(description.size()));
}
