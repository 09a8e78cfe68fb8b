/*
 * Builds binary object descriptions, converts them to text and compares the result, character for
 * character, with text spelled out here. Well-formed input mostly comes from TBinaryWriter:
 * BeginObject opens the root, a TValueWriter writes a value, EndObject closes it, and Convert
 * gives the text. Malformed input is spelled as raw bytes, since the writer is made for whole
 * descriptions, and there the target stream is checked as well: a failure has to leave its bytes
 * and position alone. The later tests cover the nesting limit, writing into a target that already
 * holds data, and sources read from memory or through a buffer.
 */
#include "paneldesc/textwriter/BinaryToText.h"
#include "IllFormedUtf8.h"
#include "TestSupport.h"
#include "paneldesc/binary/BinaryWriter.h"
#include "paneldesc/core/AnsiCodePage.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Unicode.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>

namespace {
using TValueWriter = std::function<void(TBinaryWriter&)>;

std::string Convert(std::string_view binary) { return ConvertBytes(ConvertBinaryToText, binary); }

// Writes the signature and the root's header and leaves the root's property list open, so the
// caller goes on with properties and then calls EndObject. The signature belongs to the root
// alone; a child object is written with WritePrefixAndHeader directly. The position matters to the
// text just when flags holds ffChildPos.
void BeginObject(TBinaryWriter& w, std::string_view className = "TPanel", std::string_view name = "Panel1",
                 std::uint8_t flags = 0, std::int32_t position = 0) {
    w.WriteSignature();
    w.WritePrefixAndHeader(flags, position, className, name);
}

// An object ends with two list ends: the first closes its properties, the second its child
// objects. An object without children needs both all the same, and a test that writes children has
// to place the two ends itself.
void EndObject(TBinaryWriter& w) {
    w.WriteListEnd();
    w.WriteListEnd();
}

// A panel with the one property P.
std::string WithProperty(const TValueWriter& value, std::string_view property = "P") {
    TBinaryWriter w;
    BeginObject(w);
    // A property is its name followed by one value. The callback has to write exactly one, because
    // the bytes behind it are read as the next property name or as the end of the list.
    w.WriteShortString(property);
    value(w);
    EndObject(w);
    return w.Bytes();
}

// The lines passed in bring their own two blanks of indentation and their own CR LF; an empty
// argument gives a panel without properties.
std::string PanelText(std::string_view propertyLines) {
    return "object Panel1: TPanel\r\n" + std::string(propertyLines) + "end\r\n";
}

// The order and the values of the properties are fixed by the fixture file and by DesignPanelText,
// so a change here has to be made in both of them too.
std::string DesignPanelBinary() {
    TBinaryWriter w;
    BeginObject(w);
    auto integer = [&](std::string_view name, std::int64_t value) {
        w.WriteShortString(name);
        w.WriteInteger(value);
    };
    integer("Left", 144);
    integer("Top", 16);
    integer("Width", 114);
    integer("Height", 89);
    w.WriteShortString("Caption");
    // The explicit string_view picks the narrow overload of WriteString; there is another one for
    // UTF-16 units.
    w.WriteString(std::string_view("Panel1"));
    integer("Color", 16744448);
    w.WriteShortString("ParentBackground");
    w.WriteBoolean(false);
    integer("TabOrder", 2);
    EndObject(w);
    return w.Bytes();
}

// Binary mode keeps CR LF as it is stored on each platform. A file that can't be opened gives an
// empty string, so a missing fixture shows up as a failed comparison and not as an exception.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteExtended(TBinaryWriter& w, const TExtended& value) {
    w.WriteValueType(TValueType::vaExtended);
    w.WriteExtended(value);
}

// The length in front of a vaWString counts UTF-16 units, not bytes. Units go out one by one
// without a check, so surrogate halves pass as they are, and the cast keeps the 16 bits of units
// from 8000 hex up.
void WriteWide(TBinaryWriter& w, std::u16string_view units) {
    w.WriteValueType(TValueType::vaWString);
    w.WriteUInt32(static_cast<std::uint32_t>(units.size()));
    for (char16_t u : units) w.WriteInt16(static_cast<std::int16_t>(u));
}

// A vaString has a length of one byte, the other kinds used here one of four bytes. Hence a
// vaString may hold 255 bytes at most: 300 would be stored as 44 with 300 bytes behind it. It also
// serves vaBinary, which has the same layout, but not vaWString, whose length counts units.
void WriteRaw(TBinaryWriter& w, TValueType kind, std::string_view bytes) {
    w.WriteValueType(kind);
    if (kind == TValueType::vaString)
        w.WriteByte(static_cast<std::uint8_t>(bytes.size()));
    else
        w.WriteUInt32(static_cast<std::uint32_t>(bytes.size()));
    w.WriteBytes(bytes.data(), bytes.size());
}

// Adds the quotes and nothing else. Text with an apostrophe or a character that the converter
// writes as a code must not be passed through here.
std::string Quoted(std::string_view s) {
    std::string quoted(1, '\'');
    quoted.append(s);
    quoted += '\'';
    return quoted;
}
} // namespace

TEST(ConvertBinaryToText, DesignStatePanelGivesTheTenLines) {
    std::string text = Convert(DesignPanelBinary());
    EXPECT_EQ(text, DesignPanelText);
    // The eight properties with the header and the end make ten lines, and 170 counts CR LF as two
    // bytes in each. The number also holds DesignPanelText itself in place, should the constant be
    // edited along with the code.
    EXPECT_EQ(text.size(), 170u);
}

// Ties the stored files to the description built in code and to the expected text. The text file
// has to keep its CR LF line ends; a checkout that turns them into LF makes this fail.
TEST(ConvertBinaryToText, DesignStatePanelFixturesMatch) {
    const std::string dir = PANEL_TEST_DATA_DIR;
    EXPECT_EQ(ReadFile(dir + "/design-panel.bin"), DesignPanelBinary());
    EXPECT_EQ(ReadFile(dir + "/design-panel.txt"), DesignPanelText);
}

TEST(ConvertBinaryToText, OtherValueForms) {
    TBinaryWriter w;
    BeginObject(w);
    w.WriteShortString("Anchors");
    w.WriteValueType(TValueType::vaSet);
    w.WriteShortString("akLeft");
    w.WriteShortString("akTop");
    // A set carries no count: its members are short strings, and an empty one ends it. That is why
    // no list end follows here, and why the empty Font.Style below is one empty string.
    w.WriteShortString("");
    w.WriteShortString("Font.Style");
    w.WriteValueType(TValueType::vaSet);
    w.WriteShortString("");
    w.WriteShortString("Color");
    w.WriteIdent("clRed");
    w.WriteShortString("Caption");
    // 保存 is the units 4FDD and 5B58 hex, which the text gives in decimal as #20445 and #23384.
    w.WriteString(std::u16string_view(u"保存"));
    w.WriteShortString("Lines.Strings");
    w.WriteValueType(TValueType::vaList);
    w.WriteString(std::string_view("Memo1"));
    w.WriteListEnd();
    w.WriteShortString("Items");
    w.WriteValueType(TValueType::vaCollection);
    // Each item is a property list of its own with its own end. The end behind the loop closes the
    // collection; with one end fewer, the next property name would be taken for part of the
    // collection.
    for (int width : {50, 60}) {
        w.WriteValueType(TValueType::vaList);
        w.WriteShortString("Width");
        w.WriteInteger(width);
        w.WriteListEnd();
    }
    w.WriteListEnd();
    w.WriteShortString("Data");
    w.WriteValueType(TValueType::vaBinary);
    w.WriteUInt32(3);
    w.WriteBytes("\x01\x0A\xFF", 3);
    EndObject(w);

    // Closing brackets of lists and collections join the last line of their content, as in
    // 'Memo1') and end>, while an empty set or short binary data stays on the property's line.
    EXPECT_EQ(Convert(w.Bytes()), PanelText("  Anchors = [akLeft, akTop]\r\n"
                                            "  Font.Style = []\r\n"
                                            "  Color = clRed\r\n"
                                            "  Caption = #20445#23384\r\n"
                                            "  Lines.Strings = (\r\n"
                                            "    'Memo1')\r\n"
                                            "  Items = <\r\n"
                                            "    item\r\n"
                                            "      Width = 50\r\n"
                                            "    end\r\n"
                                            "    item\r\n"
                                            "      Width = 60\r\n"
                                            "    end>\r\n"
                                            "  Data = {010AFF}\r\n"));
}

TEST(ConvertBinaryToText, ValueForms) {
    struct Case {
        const char* name;
        TValueWriter value;
        std::string text;
    };
    // The number 100 in four widths gives one text, so the stored width leaves no trace. Singles,
    // currency and dates are told apart by the suffixes s, c and d, also behind INF and NAN;
    // extended and double values have none. Currency is stored and written as ten thousandths, so
    // the amount 1.5 is 15000c. The single 0.1 shows the value it really holds to 15 significant
    // digits, 0.100000001490116, and not the short form it was written from.
    const Case cases[] = {
        {"vaInt8", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaInt8), w.WriteByte(100); }, "100"},
        {"vaInt16", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaInt16), w.WriteInt16(100); }, "100"},
        {"vaInt32", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaInt32), w.WriteInt32(100); }, "100"},
        {"vaInt64", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaInt64), w.WriteInt64(100); }, "100"},
        {"smallest vaInt8", [](TBinaryWriter& w) { w.WriteInteger(-128); }, "-128"},
        {"smallest vaInt16", [](TBinaryWriter& w) { w.WriteInteger(-32768); }, "-32768"},
        {"smallest vaInt32", [](TBinaryWriter& w) { w.WriteInteger(std::numeric_limits<std::int32_t>::min()); },
         "-2147483648"},
        {"smallest vaInt64", [](TBinaryWriter& w) { w.WriteInteger(std::numeric_limits<std::int64_t>::min()); },
         "-9223372036854775808"},
        {"largest vaInt64", [](TBinaryWriter& w) { w.WriteInteger(std::numeric_limits<std::int64_t>::max()); },
         "9223372036854775807"},
        {"zero", [](TBinaryWriter& w) { w.WriteInteger(0); }, "0"},
        {"vaExtended 1E20", [](TBinaryWriter& w) { WriteExtended(w, TExtended::FromDouble(1e20)); }, "1E20"},
        {"vaExtended 123.25", [](TBinaryWriter& w) { WriteExtended(w, TExtended::FromDouble(123.25)); },
         "123.250000000000000000"},
        {"vaExtended one third",
         [](TBinaryWriter& w) {
             // A 64-bit significand with its leading bit, and an exponent biased by 16383: about
             // 1.3333 times 2 to the power of 16381 - 16383 = -2, which is one third. It is
             // spelled out because FromDouble could bring no more than the 53 bits of a double.
             WriteExtended(w, TExtended{0xAAAAAAAAAAAAAAABull, 16381});
         },
         "0.333333333333333300"},
        {"vaDouble -2", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaDouble), w.WriteDouble(-2); },
         "-2.000000000000000000"},
        {"vaSingle 1.5", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaSingle), w.WriteSingle(1.5f); }, "1.5s"},
        {"vaSingle 0.1", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaSingle), w.WriteSingle(0.1f); },
         "0.100000001490116s"},
        {"vaCurrency of the amount 1.5",
         [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaCurrency), w.WriteInt64(15000); }, "15000c"},
        {"vaDate", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaDate), w.WriteDouble(45000.5); }, "45000.5d"},
        {"vaExtended infinity",
         [](TBinaryWriter& w) { WriteExtended(w, TExtended::FromDouble(-std::numeric_limits<double>::infinity())); },
         "-INF"},
        {"vaSingle NaN keeps its suffix",
         [](TBinaryWriter& w) {
             w.WriteValueType(TValueType::vaSingle), w.WriteSingle(std::numeric_limits<float>::quiet_NaN());
         },
         "NANs"},
        {"vaDate infinity keeps its suffix",
         [](TBinaryWriter& w) {
             w.WriteValueType(TValueType::vaDate), w.WriteDouble(std::numeric_limits<double>::infinity());
         },
         "INFd"},
        {"vaFalse", [](TBinaryWriter& w) { w.WriteBoolean(false); }, "False"},
        {"vaTrue", [](TBinaryWriter& w) { w.WriteBoolean(true); }, "True"},
        {"vaNil", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaNil); }, "nil"},
        {"vaNull", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaNull); }, "Null"},
        {"vaIdent", [](TBinaryWriter& w) { w.WriteIdent("clBtnFace"); }, "clBtnFace"},
        {"empty string", [](TBinaryWriter& w) { w.WriteString(std::string_view()); }, "''"},
        {"empty vaString", [](TBinaryWriter& w) { WriteRaw(w, TValueType::vaString, ""); }, "''"},
        {"empty set", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaSet), w.WriteShortString(""); }, "[]"},
        {"empty list", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaList), w.WriteListEnd(); }, "()"},
        {"empty collection", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaCollection), w.WriteListEnd(); },
         "<>"},
        {"empty binary", [](TBinaryWriter& w) { w.WriteValueType(TValueType::vaBinary), w.WriteUInt32(0); }, "{}"},
        {"list of every kind",
         [](TBinaryWriter& w) {
             // The elements are of different kinds and are written one to a line. The inner list
             // with an element opens a deeper level, from four blanks to six, whereas the empty
             // one stays on its line as ().
             w.WriteValueType(TValueType::vaList);
             w.WriteInteger(1);
             w.WriteString(std::string_view("a"));
             w.WriteIdent("True");
             w.WriteValueType(TValueType::vaList);
             w.WriteInteger(2);
             w.WriteListEnd();
             w.WriteValueType(TValueType::vaList);
             w.WriteListEnd();
             w.WriteListEnd();
         },
         "(\r\n    1\r\n    'a'\r\n    True\r\n    (\r\n      2)\r\n    ())"},
        {"collection with item indexes",
         [](TBinaryWriter& w) {
             w.WriteValueType(TValueType::vaCollection);
             // An index is an integer in front of the item's vaList code and comes out in brackets
             // behind the word item. Without one, as in OtherValueForms, the brackets are missing.
             w.WriteInteger(0);
             w.WriteValueType(TValueType::vaList);
             w.WriteShortString("Caption");
             w.WriteString(std::string_view("x"));
             w.WriteListEnd();
             // 70000 doesn't fit into 16 bits, so this index needs a wider integer than the 0
             // before it. The item has no properties and therefore gives its first line and its
             // end with nothing between them.
             w.WriteInteger(70000);
             w.WriteValueType(TValueType::vaList);
             w.WriteListEnd();
             w.WriteListEnd();
         },
         "<\r\n    item [0]\r\n      Caption = 'x'\r\n    end\r\n    item [70000]\r\n    end>"},
        {"collection inside a list",
         [](TBinaryWriter& w) {
             w.WriteValueType(TValueType::vaList);
             w.WriteValueType(TValueType::vaCollection);
             w.WriteValueType(TValueType::vaList);
             w.WriteShortString("A");
             w.WriteValueType(TValueType::vaList);
             w.WriteInteger(1);
             // Four ends in a row, from the inside out: the list of A, the item, the collection,
             // the outer list. In the text the first gives 1), the second end, and the last two
             // the >) behind it.
             w.WriteListEnd();
             w.WriteListEnd();
             w.WriteListEnd();
             w.WriteListEnd();
         },
         "(\r\n    <\r\n      item\r\n        A = (\r\n          1)\r\n      end>)"},
        {"set of three",
         [](TBinaryWriter& w) {
             w.WriteValueType(TValueType::vaSet);
             // The empty string at the end is the end of the set, not a fourth member.
             for (const char* m : {"fsBold", "fsItalic", "fsUnderline", ""}) w.WriteShortString(m);
         },
         "[fsBold, fsItalic, fsUnderline]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(WithProperty(c.value)), PanelText("  P = " + c.text + "\r\n"));
    }
}

// The rules for a string's layout: up to 64 UTF-16 units stay on the property's line; a longer
// string starts on the line below, 64 units to a line, with a plus behind each line but the last.
// Units outside the quotable range and apostrophes become decimal codes outside the quotes, and
// each code counts as one unit, however many digits it has.
TEST(ConvertBinaryToText, StringLayout) {
    const std::string x64(64, 'x');
    struct Case {
        const char* name;
        std::u16string value;
        std::string text;
    };
    // 200 units make three lines of 64 and one of 8, and 128 make two full lines with no empty
    // third. In the case of 63 x, an apostrophe and y, the code is the 64th unit and fills the
    // line, so y goes below. 7F still stands inside the quotes while 80 is the code #128. U+1F600
    // is two units, D83D and DE00 hex, and gives two codes.
    const Case cases[] = {
        {"plain", u"Panel1", "'Panel1'"},
        {"apostrophe is never doubled", u"It's", "'It'#39's'"},
        {"only an apostrophe", u"'", "#39"},
        {"line break", u"a\r\nb", "'a'#13#10'b'"},
        {"Japanese caption", u"保存", "#20445#23384"},
        {"Japanese among ASCII", u"ab保存cdefg", "'ab'#20445#23384'cdefg'"},
        {"code at the start and end", u"\tx\x7F\x80", "#9'x\x7F'#128"},
        {"surrogate pair", u"\U0001F600", "#55357#56832"},
        {"64 units stay on the line", std::u16string(64, u'x'), Quoted(x64)},
        {"65 units start below", std::u16string(65, u'x'), "\r\n    " + Quoted(x64) + " +\r\n    'x'"},
        {"70 units", std::u16string(70, u'x'), "\r\n    " + Quoted(x64) + " +\r\n    'xxxxxx'"},
        {"200 units", std::u16string(200, u'x'),
         "\r\n    " + Quoted(x64) + " +\r\n    " + Quoted(x64) + " +\r\n    " + Quoted(x64) + " +\r\n    'xxxxxxxx'"},
        {"128 units end without a plus", std::u16string(128, u'x'),
         "\r\n    " + Quoted(x64) + " +\r\n    " + Quoted(x64)},
        {"codes count as one unit", std::u16string(63, u'x') + u"'y",
         "\r\n    " + Quoted(std::string(63, 'x')) + "#39 +\r\n    'y'"},
        {"65 codes", std::u16string(65, u'\''),
         [] {
             // Codes that follow each other need no quotes and no plus between them, so 64
             // apostrophes are 64 times #39 on one line, and the 65th starts the next.
             std::string s = "\r\n    ";
             for (int i = 0; i < 64; ++i) s += "#39";
             return s + " +\r\n    #39";
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string value = c.value;
        // Written as vaWString, so that the units reach the layout as they stand here, without any
        // decoding of bytes that could change their number.
        auto wide = [&](TBinaryWriter& w) { WriteWide(w, value); };
        EXPECT_EQ(Convert(WithProperty(wide)), PanelText("  P = " + c.text + "\r\n"));
    }
}

// Byte strings have to be decoded to units before they are laid out. The same bytes are therefore
// put into kinds with different length fields and encodings, and the expected text follows the
// layout rules of the wide strings above.
TEST(ConvertBinaryToText, EveryStringKindGivesTheSameText) {
    struct Case {
        const char* name;
        TValueType kind;
        std::string bytes;
        std::string text;
    };
    // 300 bytes are four lines of 64 and one of 44; the case uses vaLString because the length
    // byte of a vaString ends at 255. In the second UTF-8 case the blank between two codes gets
    // quotes of its own. FF can't occur in UTF-8 and becomes U+FFFD, which is 65533.
    const Case cases[] = {
        {"vaString", TValueType::vaString, "It's", "'It'#39's'"},
        {"vaLString", TValueType::vaLString, "It's", "'It'#39's'"},
        {"vaUTF8String", TValueType::vaUTF8String, "It's", "'It'#39's'"},
        {"vaUTF8String outside ASCII", TValueType::vaUTF8String, "caf\xC3\xA9 \xE4\xBF\x9D", "'caf'#233' '#20445"},
        {"vaUTF8String ill-formed", TValueType::vaUTF8String, "a\xFF", "'a'#65533"},
        {"vaString byte above 127 in the ANSI code page", TValueType::vaString, "caf\xE9", "'caf'#233"},
        {"vaLString of 300 bytes", TValueType::vaLString, std::string(300, 'x'),
         "\r\n    " + Quoted(std::string(64, 'x')) + " +\r\n    " + Quoted(std::string(64, 'x')) + " +\r\n    " +
             Quoted(std::string(64, 'x')) + " +\r\n    " + Quoted(std::string(64, 'x')) + " +\r\n    " +
             Quoted(std::string(44, 'x'))},
    };
    // Has to be in place before the first conversion: the byte E9 of the vaString case is 233 in
    // windows-1252 and something else, or nothing, in other code pages.
    TAnsiCodePagePin pin("windows-1252");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto raw = [&](TBinaryWriter& w) { WriteRaw(w, c.kind, c.bytes); };
        EXPECT_EQ(Convert(WithProperty(raw)), PanelText("  P = " + c.text + "\r\n"));
    }
}

// How many replacements ill-formed bytes give matters twice, for the text and for the place where
// lines break, because each replacement is one unit of the layout.
TEST(ConvertBinaryToText, Utf8StringsDecodeEachMaximalSubpartToOneReplacement) {
    const std::string x63(63, 'x');
    const std::string x64(64, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // E4 BF is the proper start of a sequence, so its two bytes give one replacement. In E0 80 80,
    // ED A0 80 and F4 90 80 80 the second byte is already out of range for its lead, so each byte
    // is replaced by itself. Lines are counted in units after decoding: 66 bytes stay on the line
    // as 22 units, 65 stray bytes are 65 units and don't, and 63 x with a surrogate pair are 65
    // units, so the pair is split between two lines.
    const Case cases[] = {
        {"sequence cut at the end", "a\xE4\xBF", "'a'#65533"},
        {"overlong three-byte form", "\xE0\x80\x80", "#65533#65533#65533"},
        {"encoded surrogate", "\xED\xA0\x80", "#65533#65533#65533"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "#65533#65533#65533#65533"},
        {"lead byte F5", "\xF5(", "#65533'('"},
        {"lead without its continuation", "\xC3(", "#65533'('"},
        {"two-byte form", "\xC3\xA9", "#233"},
        {"four-byte form gives a surrogate pair", "\xF0\x9F\x98\x80", "#55357#56832"},
        {"a pair is split where the line is full", x63 + "\xF0\x9F\x98\x80",
         "\r\n    " + Quoted(x63) + "#55357 +\r\n    #56832"},
        {"66 bytes of 22 characters stay on the line", Repeat("\xE4\xBF\x9D", 22), Repeat("#20445", 22)},
        {"65 stray continuation bytes start below", std::string(65, '\x80'),
         "\r\n    " + Repeat("#65533", 64) + " +\r\n    #65533"},
        {"a run ends where the line is full", x64 + "yz", "\r\n    " + Quoted(x64) + " +\r\n    'yz'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto raw = [&](TBinaryWriter& w) { WriteRaw(w, TValueType::vaUTF8String, c.bytes); };
        EXPECT_EQ(Convert(WithProperty(raw)), PanelText("  P = " + c.text + "\r\n"));
    }
}

// Ill-formed bytes give the text of the well-formed ones that hold their replacements: in a UTF-8 string, in a
// narrow string of a UTF-8 code page, and in a name.
TEST(ConvertBinaryToText, EachMaximalSubpartBecomesOneReplacement) {
    SetAnsiCodePageForTesting("UTF-8");
    for (const auto& c : IllFormedUtf8Cases()) {
        SCOPED_TRACE(c.Name);
        // The expected characters are encoded as UTF-8 again, so that both inputs run through the
        // same conversion. The comparison then shows a difference in decoding alone, and no layout
        // has to be spelled out for each case.
        const std::string replaced = Utf16ToUtf8(c.Replaced);
        for (TValueType type : {TValueType::vaUTF8String, TValueType::vaLString}) {
            auto raw = [&](TBinaryWriter& w) { WriteRaw(w, type, c.Bytes); };
            auto wellFormed = [&](TBinaryWriter& w) { WriteRaw(w, type, replaced); };
            EXPECT_EQ(Convert(WithProperty(raw)), Convert(WithProperty(wellFormed)));
        }
        // Makes a panel without properties, so that the name is the one place where the bytes can
        // show up in the text.
        auto named = [](std::string_view name) {
            TBinaryWriter w;
            BeginObject(w, "TPanel", name);
            EndObject(w);
            return Convert(w.Bytes());
        };
        // A name with a control character in it is refused whole; the line break case is one.
        if (replaced.find_first_of("\r\n") == std::string::npos) {
            // The P in front keeps the name from being empty, in which case the header would leave
            // it out.
            EXPECT_EQ(named("P" + c.Bytes), named("P" + replaced));
        }
    }
    SetAnsiCodePageForTesting("");
}

// Strings and binary data longer than the reader's 64 KiB buffer are gathered piece by piece.
TEST(ConvertBinaryToText, ValuesLongerThanTheReadBuffer) {
    // Gives count lines with the joint behind each, then the last one without. Strings pass " +"
    // as the joint and binary data an empty one, since its lines follow each other without a sign.
    auto lines = [](std::string_view line, std::size_t count, std::string_view last, std::string_view joint) {
        std::string s;
        for (std::size_t i = 0; i < count; ++i) s += "\r\n    " + std::string(line) + std::string(joint);
        return s + "\r\n    " + std::string(last);
    };
    const std::string x64 = Quoted(std::string(64, 'x'));
    std::string hex32;
    for (int i = 0; i < 32; ++i) hex32 += "AB";
    struct Case {
        const char* name;
        TValueWriter value;
        std::string text;
    };
    // 70000 x are 1093 lines of 64, which is 69952, and a rest of 48. 40000 units are 625 full
    // lines, 624 with a plus and the last without, and take 80000 bytes. 70000 bytes of binary
    // data are 2187 lines of 32 and a rest of 16 bytes, hence the first 32 digits of hex32. With
    // other sizes these numbers have to be worked out again.
    const Case cases[] = {
        {"vaLString of 70000 bytes",
         [](TBinaryWriter& w) { WriteRaw(w, TValueType::vaLString, std::string(70000, 'x')); },
         lines(x64, 1093, Quoted(std::string(48, 'x')), " +")},
        {"vaUTF8String of 70000 bytes",
         [](TBinaryWriter& w) { WriteRaw(w, TValueType::vaUTF8String, std::string(70000, 'x')); },
         lines(x64, 1093, Quoted(std::string(48, 'x')), " +")},
        {"vaWString of 40000 units", [](TBinaryWriter& w) { WriteWide(w, std::u16string(40000, u'x')); },
         lines(x64, 624, x64, " +")},
        {"vaBinary of 70000 bytes",
         [](TBinaryWriter& w) {
             w.WriteValueType(TValueType::vaBinary);
             w.WriteUInt32(70000);
             // The temporary string lives until the call has returned, so the pointer into it
             // holds for as long as WriteBytes uses it.
             w.WriteBytes(std::string(70000, '\xAB').data(), 70000);
         },
         "{" + lines(hex32, 2187, hex32.substr(0, 32) + "}", "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(WithProperty(c.value)), PanelText("  P = " + c.text + "\r\n"));
    }
}

// Names and set members are written as characters and not as codes. E9 alone is no UTF-8, so it is
// decoded by the code page to é and goes out as C3 A9, and a text with such a character begins
// with the byte order mark.
TEST(ConvertBinaryToText, SetMembersOutsideAsciiAreDecodedFromTheAnsiCodePage) {
    TAnsiCodePagePin pin("windows-1252");
    auto set = [](TBinaryWriter& w) {
        w.WriteValueType(TValueType::vaSet);
        w.WriteShortString("caf\xE9");
        w.WriteShortString("");
    };
    EXPECT_EQ(Convert(WithProperty(set)), "\xEF\xBB\xBF" + PanelText("  P = [caf\xC3\xA9]\r\n"));
}

// Binary data goes below the property's line from 32 bytes on, one step earlier than strings,
// which still stay there when they fill exactly one line. A line holds 32 bytes, which is 64
// digits.
TEST(ConvertBinaryToText, BinaryData) {
    auto hex = [](int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += "AB";
        return s;
    };
    struct Case {
        int count;
        std::string text;
    };
    // 32 and 64 bytes fill their lines exactly, and the closing brace follows at once without an
    // empty line. 33 bytes leave one byte on a line of its own.
    const Case cases[] = {
        {1, "{AB}"},
        {31, "{" + hex(31) + "}"},
        {32, "{\r\n    " + hex(32) + "}"},
        {33, "{\r\n    " + hex(32) + "\r\n    AB}"},
        {64, "{\r\n    " + hex(32) + "\r\n    " + hex(32) + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto binary = [&](TBinaryWriter& w) {
            w.WriteValueType(TValueType::vaBinary);
            w.WriteUInt32(static_cast<std::uint32_t>(c.count));
            w.WriteBytes(std::string(static_cast<std::size_t>(c.count), '\xAB').data(),
                         static_cast<std::size_t>(c.count));
        };
        EXPECT_EQ(Convert(WithProperty(binary)), PanelText("  P = " + c.text + "\r\n"));
    }
    auto allBytes = [](TBinaryWriter& w) {
        w.WriteValueType(TValueType::vaBinary);
        w.WriteUInt32(16);
        // Multiples of 17 are the bytes 00, 11 and so on to FF, so each of the sixteen digits
        // occurs. Both digits of such a byte are equal, so their order isn't seen here;
        // BinaryDataGivesTwoHexDigitsPerByte covers it.
        for (int i = 0; i < 16; ++i) w.WriteByte(static_cast<std::uint8_t>(i * 17));
    };
    EXPECT_EQ(Convert(WithProperty(allBytes)), PanelText("  P = {00112233445566778899AABBCCDDEEFF}\r\n"));
}

// The header's first word and its position come from the flags, and the name from whether it is
// empty. The cases go through the flags alone and combined, and two raw descriptions behind the
// loop add forms of the prefix that are spelled byte by byte.
TEST(ConvertBinaryToText, HeaderForms) {
    struct Case {
        const char* name;
        std::uint8_t flags;
        std::int32_t position;
        const char* className;
        const char* objectName;
        const char* header;
    };
    // Inherited wins over inline when both are set. The position is shown for ffChildPos alone,
    // also when it is 0 or negative. Bit 8 belongs to no flag used here and changes nothing.
    const Case cases[] = {
        {"plain", 0, 0, "TPanel", "Panel1", "object Panel1: TPanel"},
        {"no name", 0, 0, "TPanel", "", "object TPanel"},
        {"inherited", ffInherited, 0, "TPanel", "Panel1", "inherited Panel1: TPanel"},
        {"inline", ffInline, 0, "TPanel", "Panel1", "inline Panel1: TPanel"},
        {"inherited and inline", ffInherited | ffInline, 0, "TPanel", "Panel1", "inherited Panel1: TPanel"},
        {"child position", ffChildPos, 3, "TPanel", "Panel1", "object Panel1: TPanel [3]"},
        {"negative child position", ffChildPos, -1, "TPanel", "Panel1", "object Panel1: TPanel [-1]"},
        {"large child position", ffChildPos, 100000, "TPanel", "", "object TPanel [100000]"},
        {"inline with child position", ffInline | ffChildPos, 2, "TPanel", "P", "inline P: TPanel [2]"},
        {"all flags", ffInherited | ffInline | ffChildPos, 0, "TPanel", "P", "inherited P: TPanel [0]"},
        {"an unknown flag bit is ignored", 8 | ffInline, 0, "TPanel", "P", "inline P: TPanel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBinaryWriter w;
        BeginObject(w, c.className, c.objectName, c.flags, c.position);
        EndObject(w);
        EXPECT_EQ(Convert(w.Bytes()), std::string(c.header) + "\r\nend\r\n");
    }
    // A flags byte without flags.
    EXPECT_EQ(Convert(std::string("TPF0\xF0\x06TPanel\x00\x00\x00", 15)), "object TPanel\r\nend\r\n");
    // A child position stored wider than needed.
    EXPECT_EQ(Convert(std::string("TPF0\xF2\x04\x05\x00\x00\x00\x01T\x00\x00\x00", 15)), "object T [5]\r\nend\r\n");
}

// An object's properties have to be closed before its first child is written, and its children
// follow until a second list end. The order of the ends below is therefore the tree itself: one
// too many or too few would move Memo1 to another parent or leave the description cut.
TEST(ConvertBinaryToText, ChildObjectsAreIndented) {
    TBinaryWriter w;
    BeginObject(w, "TForm1", "Form1");
    w.WriteShortString("Left");
    w.WriteInteger(1);
    // Closes the properties of Form1; what follows are its children, which have a header but no
    // signature.
    w.WriteListEnd();
    w.WritePrefixAndHeader(0, 0, "TPanel", "Panel1");
    w.WriteShortString("Caption");
    w.WriteString(std::string_view("a"));
    w.WriteListEnd();
    w.WritePrefixAndHeader(ffInherited | ffChildPos, 1, "TButton", "Button1");
    // These two ends close the properties and the children of Button1, which has neither; the
    // third closes the children of Panel1, so that the next header is a child of Form1 again.
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    w.WritePrefixAndHeader(0, 0, "TMemo", "Memo1");
    w.WriteShortString("Lines.Strings");
    w.WriteValueType(TValueType::vaList);
    w.WriteString(std::string(70, 'x'));
    // Four ends: the list of strings, the properties of Memo1, its children, and last the children
    // of Form1.
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    // A list element gets its line break and six blanks before the string is looked at. The string
    // of 70 units then starts below by its own rule, with two blanks more, and so a line of six
    // blanks is left in front of it.
    EXPECT_EQ(Convert(w.Bytes()), "object Form1: TForm1\r\n"
                                  "  Left = 1\r\n"
                                  "  object Panel1: TPanel\r\n"
                                  "    Caption = 'a'\r\n"
                                  "    inherited Button1: TButton [1]\r\n"
                                  "    end\r\n"
                                  "  end\r\n"
                                  "  object Memo1: TMemo\r\n"
                                  "    Lines.Strings = (\r\n"
                                  "      \r\n"
                                  "        '" +
                                      std::string(64, 'x') +
                                      "' +\r\n"
                                      "        'xxxxxx')\r\n"
                                      "  end\r\n"
                                      "end\r\n");
}

// Characters of string values become codes, which are ASCII, so they don't call for a byte order
// mark. Names, identifiers and set members are written as UTF-8, and one of them outside ASCII is
// enough to put the mark in front of the whole text.
TEST(ConvertBinaryToText, ByteOrderMarkOnlyForNamesOutsideAscii) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string className, objectName, property;
        TValueWriter value;
        std::string text;
    };
    auto integer = [](TBinaryWriter& w) { w.WriteInteger(1); };
    // One case for each place where a name can stand. In the last one the byte FF turns into
    // U+FFFD, which is itself outside ASCII, so the mark is needed although the input holds no
    // valid character of that kind.
    const Case cases[] = {
        {"ASCII names with a Japanese string", "TPanel", "Panel1", "Caption",
         [](TBinaryWriter& w) { w.WriteString(std::string_view("保存")); },
         "object Panel1: TPanel\r\n  Caption = #20445#23384\r\nend\r\n"},
        {"object name", "TPanel", "パネル", "Left", integer, bom + "object パネル: TPanel\r\n  Left = 1\r\nend\r\n"},
        {"class name", "Tパネル", "", "Left", integer, bom + "object Tパネル\r\n  Left = 1\r\nend\r\n"},
        {"property name", "TPanel", "Panel1", "幅", integer, bom + "object Panel1: TPanel\r\n  幅 = 1\r\nend\r\n"},
        {"identifier", "TPanel", "Panel1", "Color", [](TBinaryWriter& w) { w.WriteIdent("cl赤"); },
         bom + "object Panel1: TPanel\r\n  Color = cl赤\r\nend\r\n"},
        {"set member", "TPanel", "Panel1", "Style",
         [](TBinaryWriter& w) {
             w.WriteValueType(TValueType::vaSet);
             w.WriteShortString("fs太字");
             w.WriteShortString("");
         },
         bom + "object Panel1: TPanel\r\n  Style = [fs太字]\r\nend\r\n"},
        {"ill-formed name becomes U+FFFD", "TPanel", "P\xFF", "Left", integer,
         bom + "object P\xEF\xBF\xBD: TPanel\r\n  Left = 1\r\nend\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBinaryWriter w;
        BeginObject(w, c.className, c.objectName);
        w.WriteShortString(c.property);
        c.value(w);
        EndObject(w);
        EXPECT_EQ(Convert(w.Bytes()), c.text);
    }
}

TEST(ConvertBinaryToText, SameInputGivesIdenticalBytes) {
    const std::string binary = DesignPanelBinary();
    EXPECT_EQ(Convert(binary), Convert(binary));
    TMemoryStream source, target;
    LoadStream(source, binary);
    ConvertBinaryToText(source, target);
    // The conversion starts at the source's position, so the source is set back for the second
    // run. The target is left where the first text ended, and so it holds the two texts one behind
    // the other.
    source.SetPosition(0);
    ConvertBinaryToText(source, target);
    EXPECT_EQ(StreamBytes(target), std::string(DesignPanelText) + DesignPanelText);
}

// Both streams are used from where they stand: four bytes of junk are skipped, and the root's last
// list end finishes the reading, whatever follows it. The byte order mark goes in front of the
// converted text, in the middle of the target, and not to the target's start.
TEST(ConvertBinaryToText, ReadsFromTheSourcePositionAndAppendsAtTheTargetPosition) {
    const std::string bom = "\xEF\xBB\xBF";
    TBinaryWriter w;
    BeginObject(w, "T", "名前");
    EndObject(w);
    TMemoryStream source, target;
    LoadStream(source, "junk" + w.Bytes() + "trailing bytes are not read");
    source.SetPosition(4);
    LoadStream(target, "before");
    target.SetPosition(6);
    ConvertBinaryToText(source, target);
    EXPECT_EQ(StreamBytes(target), "before" + bom + "object 名前: T\r\nend\r\n");
    EXPECT_EQ(target.Position(), target.Size());
}

// Each description fails for one reason, and the message tells which: no valid signature or a name
// that can't be written, a value code that is unknown, a value of the wrong kind, or data that
// ends too early.
TEST(ConvertBinaryToText, MalformedDescriptionsFail) {
    // Signature, class and name, each name behind its length byte; there is no flags byte. It
    // stops where the first property name begins, so a case goes on with a length byte and a name.
    const std::string head = std::string("TPF0") + "\x06TPanel\x06Panel1";
    // The twelve bytes are 4 of signature, 1 + 6 of class and 1 of empty name. The length is given
    // because the literal would otherwise end at the zero byte, as in the cases below that hold
    // zeros.
    const std::string unnamed("TPF0\x06TPanel\x00", 12);
    struct Case {
        const char* name;
        std::string binary;
        std::string message;
    };
    // Some literals are split behind an escape because a hex escape takes all the hex digits that
    // follow: \x01 directly before D would be read as \x01D. The message names object and
    // property, and after a nested value it names the outer property again: in the bytes 01 0E 01
    // 01 W 02 05 00 00 20, the list of L holds a collection with the item W = 5, the two zeros
    // close item and collection, and 20 hex, which is 32, is the next element of L.
    const Case cases[] = {
        {"empty source", "", Messages::SInvalidImage},
        {"short signature", "TPF", Messages::SInvalidImage},
        {"wrong signature", "TPF1\x06TPanel\x06Panel1\x00\x00", Messages::SInvalidImage},
        {"text instead of binary", DesignPanelText, Messages::SInvalidImage},
        {"value code 22", head + "\x04Left\x16" + std::string(2, '\0'), "Panel1.Left の読み取り中のエラー : 22"},
        {"value code 255", head + "\x04Left\xFF", "Panel1.Left の読み取り中のエラー : 255"},
        {"value code of an unnamed object names its class", unnamed + std::string("\x03Top\x30", 5),
         "TPanel.Top の読み取り中のエラー : 48"},
        {"value code inside a list", head + std::string("\x05Items\x01\x02\x01\x17", 10),
         "Panel1.Items の読み取り中のエラー : 23"},
        {"value code inside a collection item names its property",
         head + std::string("\x05Items\x0E\x01\x05Width\x40", 15), "Panel1.Width の読み取り中のエラー : 64"},
        {"value code after a collection names the outer property",
         head + std::string("\x01L\x01\x0E\x01\x01W\x02\x05\x00\x00\x20", 12), "Panel1.L の読み取り中のエラー : 32"},
        {"value code after a collection names the outer property by its own bytes",
         head + std::string("\x02L\xFF\x01\x0E\x01\x01W\x02\x05\x00\x00\x20", 13),
         "Panel1.L\xFF の読み取り中のエラー : 32"},
        {"value code in a child object",
         head + std::string("\x00\x05TEdit\x05"
                            "Edit1\x04Text\x99",
                            19),
         "Edit1.Text の読み取り中のエラー : 153"},
        {"collection item without code byte 1", head + std::string("\x05Items\x0E\x02\x00\x02", 10),
         Messages::SInvalidPropertyValue},
        {"collection item index of kind vaInt64",
         head + std::string("\x05Items\x0E\x13\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00", 19),
         Messages::SInvalidPropertyValue},
        {"child position that is no small integer", std::string("TPF0\xF2\x06\x06TPanel", 13),
         Messages::SInvalidPropertyValue},
        {"ends inside a property name", head + "\x04Le", Messages::SReadError},
        {"ends before the value", head + "\x04Left", Messages::SReadError},
        {"ends inside an integer", head + "\x04Left\x03\x90", Messages::SReadError},
        {"ends before the closing bytes", head, Messages::SReadError},
        {"ends before the children end", head + std::string(1, '\0'), Messages::SReadError},
        {"ends inside a list", head + "\x01L\x01\x02\x01", Messages::SReadError},
        {"ends inside a set",
         head + "\x01S\x0B\x06"
                "akLeft",
         Messages::SReadError},
        {"vaBinary claiming 4 GiB",
         head + "\x01"
                "D\x0A\xFF\xFF\xFF\xFF",
         Messages::SReadError},
        {"vaLString claiming 4 GiB",
         head + "\x01"
                "D\x0C\xFF\xFF\xFF\xFF",
         Messages::SReadError},
        {"vaWString claiming 4 GiB",
         head + "\x01"
                "D\x12\xFF\xFF\xFF\xFF",
         Messages::SReadError},
        {"vaUTF8String claiming 4 GiB",
         head + "\x01"
                "D\x14\xFF\xFF\xFF\xFF",
         Messages::SReadError},
        {"4 GiB claim in 20 bytes",
         std::string("TPF0\x01T\x00\x01"
                     "D\x0A\xFF\xFF\xFF\xFF",
                     14) +
             "abcdef",
         Messages::SReadError},
        // A name with a control character in it would not read back as the same description.
        {"a line break in a property name", head + "\x14Left\x02\x01\r\n  Caption\x02\x01" + std::string(2, '\0'),
         Messages::SInvalidImage},
        {"a tab in an object name", std::string("TPF0\x06TPanel\x06Pan\tl1\x00\x00", 18), Messages::SInvalidImage},
        {"a line feed in a class name", std::string("TPF0\x06TPa\nel\x06Panel1\x00\x00", 18), Messages::SInvalidImage},
        {"a delete in an identifier",
         head +
             "\x01P\x07\x03"
             "cl\x7F" +
             std::string(2, '\0'),
         Messages::SInvalidImage},
        {"a NUL in a set member",
         head + std::string("\x01S\x0B\x02"
                            "a\x00\x00\x00\x00",
                            9),
         Messages::SInvalidImage},
        {"a line break in a collection item's property name",
         head + std::string("\x05Items\x0E\x01\x03W\r\n\x02\x05\x00\x00\x00\x00", 18), Messages::SInvalidImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream source, target;
        LoadStream(source, c.binary);
        // The target holds data and stands at its end, so text that was written before the
        // failure, or a position that moved, would be seen by the two checks below.
        LoadStream(target, "kept");
        target.SetPosition(4);
        EXPECT_THROW_MSG(ConvertBinaryToText(source, target), EReadError, c.message);
        EXPECT_EQ(StreamBytes(target), "kept");
        EXPECT_EQ(target.Position(), 4);
    }
}

// Cuts the description at each length from 0 to one byte short of the whole. Below four bytes the
// signature is incomplete, which is another message than data ending later. The longest cut lacks
// just the end of the child list, so a reader can't take the description as finished without it.
TEST(ConvertBinaryToText, EveryCutOfTheDesignPanelFails) {
    const std::string binary = DesignPanelBinary();
    for (std::size_t length = 0; length < binary.size(); ++length) {
        SCOPED_TRACE(length);
        TMemoryStream source, target;
        LoadStream(source, std::string_view(binary).substr(0, length));
        EXPECT_THROW_MSG(ConvertBinaryToText(source, target), EReadError,
                         length < 4 ? Messages::SInvalidImage : Messages::SReadError);
        EXPECT_EQ(target.Size(), 0);
    }
}

namespace {
// Signature, a class T and an empty name, 4 + 2 + 1 = 7 bytes; the length keeps the zero at the
// end. The builders below go on with the root's properties.
const std::string NestingHead("TPF0\x01T\x00", 7);

// The root object holds the property P; `depth` counts the root and each nested list, collection item or object.
std::string NestedLists(int depth, bool closed) {
    // A depth of 3 is the root and two bytes 01, one list inside the other. Closing takes one zero
    // for each list and two for the root. Left open, the data ends right behind the innermost
    // list's code.
    std::string s = NestingHead + "\x01P" + Repeat("\x01", depth - 1);
    if (closed) s += Repeat(std::string(1, '\0'), depth - 1) + std::string(2, '\0');
    return s;
}

// A collection and its item count two levels each time.
std::string NestedCollectionItems(int depth, bool closed) {
    // An odd depth is met exactly: 3 gives one item, with the root, the collection and the item.
    // An even one comes out a level lower, so 4 gives one item as well.
    const int items = (depth - 1) / 2;
    std::string s = NestingHead + "\x01P" + Repeat("\x0E\x01\x01P", items) + "\x02\x01";
    // Two zeros for each item, one for its properties and one for its collection, then two for the
    // root.
    if (closed) s += Repeat(std::string(2, '\0'), items) + std::string(2, '\0');
    return s;
}

std::string NestedObjects(int depth, bool closed) {
    // The first zero closes the root's empty property list. Each child is class T with no name and
    // no properties, so after its four bytes the reader stands in its child list, and closing
    // takes one zero for each object, the root included.
    std::string s = NestingHead + std::string(1, '\0') + Repeat(std::string("\x01T\x00\x00", 4), depth - 1);
    if (closed) s += Repeat(std::string(1, '\0'), depth);
    return s;
}

// Child objects, then collection items inside the innermost one, then lists inside the innermost item.
std::string NestedMixture(int rounds, bool closed) {
    const std::string zero(1, '\0');
    // A round adds an object, a collection with its item, and a list, four levels in all, but they
    // are grouped by kind. The last object is written apart from the others because it has the
    // property P, which holds the collections.
    std::string s = NestingHead + zero + Repeat(std::string("\x01T\x00\x00", 4), rounds - 1) +
                    std::string("\x01T\x00\x01P", 5) + Repeat("\x0E\x01\x01P", rounds) + Repeat("\x01", rounds);
    // Closes from the inside out: the lists, two ends for each item, the properties of the
    // innermost object, the child list of each of the nested objects, and the root's child list.
    if (closed) s += Repeat(zero, rounds) + Repeat(zero + zero, rounds) + zero + Repeat(zero, rounds) + zero;
    return s;
}

// The builders share one signature, taking a depth and whether to close it, so that the tests can
// run over them. NestedMixture stays out of the table, as its number counts rounds of four levels.
struct TNestingCase {
    const char* name;
    std::string (*build)(int, bool);
};
const TNestingCase NestingCases[] = {
    {"lists", NestedLists},
    {"collection items", NestedCollectionItems},
    {"child objects", NestedObjects},
};
} // namespace

TEST(ConvertBinaryToText, NestingUpToTheLimitIsWritten) {
    for (const auto& c : NestingCases) {
        SCOPED_TRACE(c.name);
        // At the limit the text is too long to spell out, so its start and end are checked here;
        // the small depths below compare the whole text of the same builders.
        std::string text = Convert(c.build(MaxNestingDepth, true));
        EXPECT_EQ(text.substr(0, 9), "object T\r");
        EXPECT_EQ(text.substr(text.size() - 5), "end\r\n");
    }
    EXPECT_EQ(Convert(NestedLists(3, true)), "object T\r\n  P = (\r\n    ())\r\nend\r\n");
    EXPECT_EQ(Convert(NestedCollectionItems(3, true)),
              "object T\r\n  P = <\r\n    item\r\n      P = 1\r\n    end>\r\nend\r\n");
    EXPECT_EQ(Convert(NestedObjects(2, true)), "object T\r\n  object T\r\n  end\r\nend\r\n");
    EXPECT_EQ(Convert(NestedMixture(1, true)), "object T\r\n"
                                               "  object T\r\n"
                                               "    P = <\r\n"
                                               "      item\r\n"
                                               "        P = ()\r\n"
                                               "      end>\r\n"
                                               "  end\r\n"
                                               "end\r\n");
    // The root, then 249 rounds of four levels each: object, collection, item, list.
    EXPECT_NO_THROW(Convert(NestedMixture((MaxNestingDepth - 1) / 4, true)));
    // One round more is 250 times 4 and the root, 1001 levels.
    EXPECT_THROW_MSG(Convert(NestedMixture((MaxNestingDepth - 1) / 4 + 1, true)), EReadError,
                     Messages::SNestingTooDeep);
}

TEST(ConvertBinaryToText, NestingBeyondTheLimitFails) {
    for (const auto& c : NestingCases) {
        // The first depth is the nearest one that has to be refused and the second is far beyond
        // it; both get the same message.
        for (int depth : {MaxNestingDepth + 1, 1000000}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(depth));
            // The open form lacks its ends, yet the error has to be the one for the depth and not
            // the one for data that ends early. So the limit must be checked when a level is
            // entered, before the reader gets to the end of the data.
            for (bool closed : {false, true}) {
                TMemoryStream source, target;
                LoadStream(source, c.build(depth, closed));
                EXPECT_THROW_MSG(ConvertBinaryToText(source, target), EReadError, Messages::SNestingTooDeep);
                EXPECT_EQ(target.Size(), 0);
            }
        }
    }
    // With the first number, objects and lists take about a third of the limit each, and
    // collections with their items about two thirds. No kind gets to the limit alone, but together
    // they pass it, so the levels of all kinds have to be counted together.
    for (int rounds : {MaxNestingDepth / 3 + 1, 1000000}) {
        SCOPED_TRACE(rounds);
        TMemoryStream source, target;
        LoadStream(source, NestedMixture(rounds, false));
        EXPECT_THROW_MSG(ConvertBinaryToText(source, target), EReadError, Messages::SNestingTooDeep);
    }
}

TEST(ConvertBinaryToText, AFailureLeavesTheTargetAsItWas) {
    TBinaryWriter w;
    // The object is left without its two ends, so the failure comes after the long caption has
    // been read whole, when there is already text that could have reached the target.
    BeginObject(w);
    w.WriteShortString("Caption");
    w.WriteString(std::string(5000, 'x'));
    const std::string cut = w.Bytes();
    struct TCase {
        const char* Name;
        // At 6 the text would be appended to the six bytes of "before"; at 2 it would overwrite
        // four of them, which the target couldn't get back by being cut to its old size.
        std::int64_t Position;
    } cases[] = {{"appending at the end", 6}, {"writing behind the position", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryStream source, target;
        LoadStream(source, cut);
        LoadStream(target, "before");
        target.SetPosition(c.Position);
        EXPECT_THROW_MSG(ConvertBinaryToText(source, target), EReadError, Messages::SReadError);
        EXPECT_EQ(StreamBytes(target), "before");
        EXPECT_EQ(target.Position(), c.Position);
    }
}

// The 170 bytes of text replace the eight old bytes from position 2 on and go beyond them, so
// nothing of the old content is left behind the text.
TEST(ConvertBinaryToText, TextBehindThePositionOverwritesTheTarget) {
    TMemoryStream source, target;
    LoadStream(source, DesignPanelBinary());
    LoadStream(target, "0123456789");
    target.SetPosition(2);
    ConvertBinaryToText(source, target);
    EXPECT_EQ(StreamBytes(target), "01" + std::string(DesignPanelText));
    EXPECT_EQ(target.Position(), target.Size());
}

// A stream that is no memory stream, so that the conversion reads it through its buffer.
class TForwardingStream : public TStream {
public:
    // Keeps a reference, so the inner stream has to outlive this one. There is no position of its
    // own: reading or seeking here moves the inner stream.
    explicit TForwardingStream(TMemoryStream& inner) : FInner(inner) {}
    std::int64_t Read(void* buffer, std::int64_t count) override { return FInner.Read(buffer, count); }
    std::int64_t Write(const void* buffer, std::int64_t count) override { return FInner.Write(buffer, count); }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override { return FInner.Seek(offset, origin); }

private:
    TMemoryStream& FInner;
};

// The same bytes are converted from a memory stream and from one that hides its memory, and both
// ways have to give the same text. The end of the text is also held against a literal, since two
// results that are wrong in the same way would still be equal.
TEST(ConvertBinaryToText, LongStringsAtTheEndOfAMemorySource) {
    // Strings near the largest that the reader holds at once, ending just before the end of the source, so that
    // the reader hands them over from the source's memory to its own buffer.
    for (std::size_t length : {std::size_t(65400), std::size_t(65530), std::size_t(65536), std::size_t(65537)}) {
        SCOPED_TRACE(length);
        std::string text(length, 'x');
        // The last unit is an apostrophe, so the end of the long string can be told from its other
        // units: it appears as #39 right before the next property, whatever the length.
        text[length - 1] = '\'';
        // A short string behind the long one lies in the last bytes that the reader holds.
        const std::string binary = WithProperty([&](TBinaryWriter& w) {
            // The é in the second string makes its decoding show as well, as #233 between two
            // quoted parts.
            w.WriteString(text);
            w.WriteShortString("Hint");
            w.WriteString(std::string("caf\xC3\xA9 ") + std::string(30, 'y'));
        });
        TMemoryStream source, target, buffered, copy;
        LoadStream(source, binary);
        ConvertBinaryToText(source, target);
        LoadStream(copy, binary);
        TForwardingStream forwarded(copy);
        ConvertBinaryToText(forwarded, buffered);
        EXPECT_EQ(StreamBytes(target), StreamBytes(buffered));
        const std::string bytes = StreamBytes(target);
        // The tail is 63 bytes: 5 for #39 and its line end, 53 for the line of Hint with its own,
        // and 5 for the end.
        EXPECT_EQ(bytes.substr(bytes.size() - 63),
                  "#39\r\n  Hint = 'caf'#233' yyyyyyyyyyyyyyyyyyyyyyyyyyyyyy'\r\nend\r\n");
    }
}

namespace {
// The hexadecimal text of binary data, byte by byte as plainly as it can be said: 32 bytes to a line, and lines of
// their own from 32 bytes up.
std::string ReferenceHex(std::string_view bytes, int level) {
    // Two blanks for each level and two more for the value's lines: a property of the root object,
    // at level 1, gets four.
    const std::string newLine = "\r\n" + std::string(2 * static_cast<std::size_t>(level + 1), ' ');
    std::string text = "{";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Breaks before the bytes 0, 32, 64 and so on, provided there are at least 32: 33 bytes
        // get two breaks, 31 none.
        if (i % 32 == 0 && bytes.size() >= 32) text += newLine;
        // Goes through unsigned char because a plain char may be signed; 9F would then turn into a
        // large number, and its shift by 4 would point far outside the sixteen digits.
        const unsigned b = static_cast<unsigned char>(bytes[i]);
        text += "0123456789ABCDEF"[b >> 4];
        text += "0123456789ABCDEF"[b & 0x0F];
    }
    return text + "}";
}
} // namespace

TEST(ConvertBinaryToText, BinaryDataGivesTwoHexDigitsPerByte) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    std::string reversed(everyByte.rbegin(), everyByte.rend());
    // The sizes lie around 16, 32 and 64 bytes, where code that works on blocks changes from whole
    // blocks to a rest. The parts are cut from different places, so that the rests hold different
    // values, and the backwards order puts most bytes at another place in their line.
    struct TCase {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"one byte", "\x9F"},
        {"every byte value", everyByte},
        {"every byte value backwards", reversed},
        {"15 bytes", everyByte.substr(240, 15)},
        {"16 bytes", everyByte.substr(160, 16)},
        {"17 bytes", everyByte.substr(9, 17)},
        {"31 bytes", reversed.substr(3, 31)},
        {"32 bytes", reversed.substr(100, 32)},
        {"33 bytes", everyByte.substr(200, 33)},
        {"48 bytes", everyByte.substr(50, 48)},
        {"65 bytes", reversed.substr(1, 65)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // WriteRaw fits here because vaBinary, too, is a four-byte length with the bytes behind
        // it.
        std::string text = Convert(WithProperty([&](TBinaryWriter& w) { WriteRaw(w, TValueType::vaBinary, c.Bytes); }));
        EXPECT_EQ(text, PanelText("  P = " + ReferenceHex(c.Bytes, 1) + "\r\n"));
    }
}
