/*
 * Streams the form's panel as a binary component, converts that to text and compares the result
 * byte for byte.
 */
#include "PanelFixture.h"

#include "description/BinaryToText.h"

namespace {

using PanelTextTest = PanelFixture;

std::string Text(TPanel& panel) {
    TMemoryStream binary;
    WriteComponent(binary, panel);
    // Writing leaves the position at the end, so the conversion needs the rewind to find the
    // component.
    binary.SetPosition(0);
    TMemoryStream text;
    ConvertBinaryToText(binary, text);
    return StreamBytes(text);
}

const std::string DesignText = "object Panel1: TPanel\r\n"
                               "  Left = 144\r\n"
                               "  Top = 16\r\n"
                               "  Width = 114\r\n"
                               "  Height = 89\r\n"
                               "  Caption = 'Panel1'\r\n"
                               "  Color = 16744448\r\n"
                               "  ParentBackground = False\r\n"
                               "  TabOrder = 2\r\n"
                               "end\r\n";

} // namespace

TEST_F(PanelTextTest, DesignPanelText) {
    std::string text = Text(*Form->Panel1);
    EXPECT_EQ(text, DesignText);
    // Ten lines end in CR LF, which makes 20 of these 170 bytes.
    EXPECT_EQ(text.size(), 170u);
}
