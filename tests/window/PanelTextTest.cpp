/*
 * Converts the window's panel to text and back by way of the binary form: WriteComponent and
 * ConvertBinaryToText one way, ConvertTextToBinary and ReadComponent the other. A binary stream
 * that was just written is rewound before the next step reads it.
 */
#include "PanelFixture.h"

#include "paneldesc/textreader/TextToBinary.h"
#include "paneldesc/textwriter/BinaryToText.h"

namespace {

using PanelTextTest = PanelFixture;

std::string Text(TPanel& panel) {
    TMemoryStream binary;
    WriteComponent(binary, panel);
    binary.SetPosition(0);
    TMemoryStream text;
    ConvertBinaryToText(binary, text);
    return StreamBytes(text);
}

const std::string DesignText = DesignPanelText;

} // namespace

TEST_F(PanelTextTest, DesignPanelText) {
    std::string text = Text(*Form->Panel1);
    EXPECT_EQ(text, DesignText);
    EXPECT_EQ(text.size(), 170u);
}

namespace {

// As the Restore command does: the text converted and applied to a fresh panel placed in the window.
TPanel& Restore(TForm1& form, const std::string& text) {
    // The old panel has to go first: it holds the name Panel1, which the text gives to the new
    // one.
    DiscardPanel(form);
    TPanel* panel = &PlaceFreshPanel(form);
    TMemoryStream source;
    LoadStream(source, text);
    TMemoryStream binary;
    ConvertTextToBinary(source, binary);
    binary.SetPosition(0);
    ReadComponent(binary, *panel);
    return *panel;
}

} // namespace

TEST_F(PanelTextTest, RestoringTheTextGivesTabOrder3ThenStays) {
    std::string expected = DesignText;
    expected.replace(expected.find("TabOrder = 2"), 12, "TabOrder = 3");
    TPanel& first = Restore(*Form, DesignText);
    EXPECT_EQ(Form->Panel1, &first);
    std::string once = Text(first);
    EXPECT_EQ(once, expected);
    TPanel& second = Restore(*Form, once);
    EXPECT_EQ(Text(second), expected);
    // Two buttons, the memo and one panel: neither restore left a panel behind.
    EXPECT_EQ(Form->ControlCount(), 4);
}
