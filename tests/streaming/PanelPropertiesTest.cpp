/*
 * Pins the property tables that describe a panel and its sub-objects: the order of their rows, and
 * for chosen panel rows the kind, the default and whether a storing condition exists. The order
 * tests reduce a table to its row names and compare whole lists, so a missing, added or moved row
 * fails. The other tests look rows up by name through Find or walk the separate Extras list.
 */
#include "paneldesc/streaming/PanelProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the row names in table order into strings, so that one comparison covers content and
// order and a failure prints both lists.
std::vector<std::string> Names(const TPropertyTable& table) {
    std::vector<std::string> names;
    for (const auto& row : table.Rows) names.emplace_back(row.Name);
    return names;
}

} // namespace

// The order is not alphabetical and must not be sorted: UseDockManager follows Ctl3D, FullRepaint
// comes before Font, and OnDockDrop before OnDblClick. The events stand together behind the other
// properties.
TEST(PanelProperties, WritingOrder) {
    const std::vector<std::string> expected = {"Name",
                                               "Tag",
                                               "AlignWithMargins",
                                               "Left",
                                               "Top",
                                               "Width",
                                               "Height",
                                               "Cursor",
                                               "Hint",
                                               "HelpType",
                                               "HelpKeyword",
                                               "HelpContext",
                                               "Margins",
                                               "CustomHint",
                                               "ParentCustomHint",
                                               "Align",
                                               "Alignment",
                                               "Anchors",
                                               "AutoSize",
                                               "BevelEdges",
                                               "BevelInner",
                                               "BevelKind",
                                               "BevelOuter",
                                               "BevelWidth",
                                               "BiDiMode",
                                               "BorderWidth",
                                               "BorderStyle",
                                               "Caption",
                                               "Color",
                                               "Constraints",
                                               "Ctl3D",
                                               "UseDockManager",
                                               "DockSite",
                                               "DoubleBuffered",
                                               "DragCursor",
                                               "DragKind",
                                               "DragMode",
                                               "Enabled",
                                               "FullRepaint",
                                               "Font",
                                               "Locked",
                                               "Padding",
                                               "ParentBiDiMode",
                                               "ParentBackground",
                                               "ParentColor",
                                               "ParentCtl3D",
                                               "ParentDoubleBuffered",
                                               "ParentFont",
                                               "ParentShowHint",
                                               "PopupMenu",
                                               "ShowCaption",
                                               "ShowHint",
                                               "TabOrder",
                                               "TabStop",
                                               "Touch",
                                               "VerticalAlignment",
                                               "Visible",
                                               "OnAlignInsertBefore",
                                               "OnAlignPosition",
                                               "OnCanResize",
                                               "OnClick",
                                               "OnConstrainedResize",
                                               "OnContextPopup",
                                               "OnDockDrop",
                                               "OnDockOver",
                                               "OnDblClick",
                                               "OnDragDrop",
                                               "OnDragOver",
                                               "OnEndDock",
                                               "OnEndDrag",
                                               "OnEnter",
                                               "OnExit",
                                               "OnGesture",
                                               "OnGetSiteInfo",
                                               "OnMouseActivate",
                                               "OnMouseDown",
                                               "OnMouseEnter",
                                               "OnMouseLeave",
                                               "OnMouseMove",
                                               "OnMouseUp",
                                               "OnResize",
                                               "OnStartDock",
                                               "OnStartDrag",
                                               "OnUnDock"};
    // Checks the list above rather than the table: 57 properties and 27 events make 84. A new
    // panel property needs both its place in the list and a higher count here.
    EXPECT_EQ(expected.size(), 84u);
    EXPECT_EQ(Names(PanelProperties()), expected);
}

// Each sub-object has a table of its own, with the order again fixed row by row. In the font's
// table, for example, Quality comes last, behind Style, and Height stands before Name although
// Size comes later.
TEST(PanelProperties, SubObjectOrder) {
    struct Case {
        const char* name;
        // A reference, so the case looks at the accessor's table itself and copies no rows.
        const TPropertyTable& table;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"Margins", MarginsProperties(), {"Left", "Top", "Right", "Bottom"}},
        {"Constraints", ConstraintsProperties(), {"MaxHeight", "MaxWidth", "MinHeight", "MinWidth"}},
        {"Font",
         FontProperties(),
         {"Charset", "Color", "Height", "Name", "Orientation", "Pitch", "Size", "Style", "Quality"}},
        {"Padding", PaddingProperties(), {"Left", "Top", "Right", "Bottom"}},
        {"Touch",
         TouchProperties(),
         {"GestureManager", "InteractiveGestures", "InteractiveGestureOptions", "ParentTabletOptions",
          "TabletOptions"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(c.table), c.rows);
    }
}

TEST(PanelProperties, KindsAndDefaults) {
    struct Case {
        const char* name;
        TPropertyKind kind;
        // Empty means that the row has no default at all, which differs from a default of 0: Left
        // has none, Cursor has 0.
        std::optional<std::int64_t> defaultValue;
        // True when the row has no Stored condition, false when it has one.
        bool alwaysStored;
    };
    // Default and condition are independent, and the cases cover the four combinations: Left has
    // neither, Cursor only a default, BiDiMode only a condition, Anchors both. Defaults are kept
    // as numbers whatever the kind. For a set the number is a bit mask, so 3 is the two lowest
    // elements and 15 the four lowest. Color's -16777201 is clBtnFace and DragCursor's -12 is
    // crDrag in the name tables. TabOrder shows that -1 is a real default and no mark for a
    // missing one.
    const Case cases[] = {
        {"Left", TPropertyKind::Integer, std::nullopt, true},
        {"Cursor", TPropertyKind::Integer, 0, true},
        {"HelpType", TPropertyKind::Enumeration, 1, true},
        {"Margins", TPropertyKind::SubObject, std::nullopt, true},
        {"CustomHint", TPropertyKind::Reference, std::nullopt, true},
        {"Anchors", TPropertyKind::Set, 3, false},
        {"BevelEdges", TPropertyKind::Set, 15, true},
        {"BevelOuter", TPropertyKind::Enumeration, 2, true},
        {"BiDiMode", TPropertyKind::Enumeration, std::nullopt, false},
        {"Caption", TPropertyKind::String, std::nullopt, true},
        {"Color", TPropertyKind::Integer, -16777201, false},
        {"DragCursor", TPropertyKind::Integer, -12, true},
        {"Font", TPropertyKind::SubObject, std::nullopt, false},
        {"ParentBackground", TPropertyKind::Enumeration, 1, false},
        {"ParentColor", TPropertyKind::Enumeration, 0, true},
        {"TabOrder", TPropertyKind::Integer, -1, true},
        {"VerticalAlignment", TPropertyKind::Enumeration, 2, true},
        {"OnUnDock", TPropertyKind::Event, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is used after this statement, so the pointer must stay valid beyond the call
        // that found it.
        const TPropertyRow* row = PanelProperties().Find(c.name);
        // Must be an ASSERT, because the lines below dereference the row. A missing row ends the
        // whole test, leaving the later cases unchecked.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Kind, c.kind);
        EXPECT_EQ(row->Default, c.defaultValue);
        // Only the presence of a condition is compared; it is not called here, so its result is
        // not covered.
        EXPECT_EQ(row->Stored == nullptr, c.alwaysStored);
    }
    // Compares addresses, not contents: both spellings must reach the same row, and the two
    // PanelProperties() calls must refer to the same table object.
    EXPECT_EQ(PanelProperties().Find("caption"), PanelProperties().Find("Caption")) << "ASCII case ignored";
    // An unknown name is reported by a null pointer, so callers have to test the result before
    // using it.
    EXPECT_EQ(PanelProperties().Find("Foo"), nullptr);
}

// Extras are held apart from Rows, and none of these six names appears in the writing order above.
// Their own order is fixed too.
TEST(PanelProperties, ExtraEntriesInOrder) {
    std::vector<std::string> names;
    for (const auto& extra : PanelProperties().Extras) names.emplace_back(extra.Name);
    // The parentheses around the vector are needed: the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(names, (std::vector<std::string>{"IsControl", "ExplicitLeft", "ExplicitTop", "ExplicitWidth",
                                               "ExplicitHeight", "DesignSize"}));
    // A table without extra entries has an empty list, so a loop over it simply does nothing.
    EXPECT_TRUE(FontProperties().Extras.empty());
}
