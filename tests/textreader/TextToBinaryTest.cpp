/*
 * Holds the conversion of a description text into its binary against bytes that are mostly spelled
 * out by hand. Small helpers wrap a value as the property P of an object and build the signature,
 * names and end bytes around it, so that a table row needs just the value's text and its bytes.
 * Refused texts are checked by exception type and message, which for grammar errors includes the
 * line. Further tests cover nesting, texts of several megabytes, stream positions and randomly
 * damaged input. Where a result depends on the ANSI code page, the test pins one before it
 * converts.
 */
#include "paneldesc/textreader/TextToBinary.h"
#include "TestSupport.h"
#include "paneldesc/binary/BinaryWriter.h"
#include "paneldesc/binary/ValueType.h"
#include "paneldesc/core/AnsiCodePage.h"
#include "paneldesc/core/Errors.h"

#include "IllFormedUtf8.h"
#include "paneldesc/core/Unicode.h"
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace std::string_literals;

namespace {

std::string Convert(std::string_view text) { return ConvertBytes(ConvertTextToBinary, text); }

// A name as the binary holds it: one length byte, then the bytes. That byte reaches to 255, so
// callers pass a longer name already cut to the part they expect.
std::string Short(std::string_view s) { return static_cast<char>(s.size()) + std::string(s); }

const std::string Signature = "TPF0";

// "object A: TA" with the one property P = value.
std::string PropertyText(const std::string& value) { return "object A: TA\r\n  P = " + value + "\r\nend\r\n"; }
// Of the two closing zeros the first ends the object's properties and the second its children. An
// expected value must bring its own kind byte and, where it has one, its own end byte.
std::string PropertyBinary(const std::string& valueBytes) {
    return Signature + Short("TA") + Short("A") + Short("P") + valueBytes + Bytes({0, 0});
}

// The text goes behind "P = " as it stands and may run over several lines; the bytes begin with
// the value's kind.
struct TValueCase {
    const char* name;
    std::string text;
    std::string bytes;
};

// Each value passes through a whole conversion, header and end included, so a value that reads too
// much or too little also spoils the bytes around it.
void CheckValues(std::initializer_list<TValueCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(PropertyText(c.text)), PropertyBinary(c.bytes));
    }
}

struct TErrorCase {
    const char* name;
    std::string text;
    const char* message;
};

} // namespace

TEST(ConvertTextToBinary, ReadsThePanelInItsDesignState) {
    const std::string text = "object Panel1: TPanel\r\n  Left = 144\r\n  Top = 16\r\n  Width = 114\r\n  Height = 89\r\n"
                             "  Caption = 'Panel1'\r\n  Color = 16744448\r\n  ParentBackground = False\r\n"
                             "  TabOrder = 2\r\nend\r\n";
    // Pins the length of the sample, so that a slip in its line ends or blanks shows here and not
    // as a puzzling difference in the binary.
    ASSERT_EQ(text.size(), 170u);
    // Numbers take the narrowest signed form, low byte first: 16 fits one byte (kind 2), 144 is
    // 0x90 and above 127, so it takes two (kind 3), and 16744448 is 0xFF8000 and takes four (kind
    // 4). False is a kind byte alone, 8.
    std::string expected = Signature + Short("TPanel") + Short("Panel1") + Short("Left") + Bytes({3, 0x90, 0}) +
                           Short("Top") + Bytes({2, 16}) + Short("Width") + Bytes({2, 114}) + Short("Height") +
                           Bytes({2, 89}) + Short("Caption") + Bytes({6}) + Short("Panel1") + Short("Color") +
                           Bytes({4, 0x00, 0x80, 0xFF, 0}) + Short("ParentBackground") + Bytes({8}) +
                           Short("TabOrder") + Bytes({2, 2}) + Bytes({0, 0});
    EXPECT_EQ(Convert(text), expected);
}

TEST(ConvertTextToBinary, AcceptsTheLayoutsOfAHandEditedText) {
    const std::string expected = Signature + Short("TPanel") + Short("Panel1") + Short("Left") + Bytes({3, 0x90, 0}) +
                                 Short("Visible") + Bytes({9}) + Bytes({0, 0});
    struct Case {
        const char* name;
        std::string text;
    };
    // Behind the final end one more token is scanned and nothing after it: "garbage" is a valid
    // word, so the open 'x farther on does no harm. The length 53 of the last text takes in its
    // byte 0 and the apostrophe behind it, which would be an unclosed string if the text went on
    // past the zero.
    const Case cases[] = {
        {"canonical", "object Panel1: TPanel\r\n  Left = 144\r\n  Visible = True\r\nend\r\n"},
        {"upper-case keywords", "OBJECT Panel1: TPanel\r\n  Left = 144\r\n  Visible = TRUE\r\nEND\r\n"},
        {"mixed-case keywords", "Object Panel1: TPanel\r\n  Left = 144\r\n  Visible = true\r\nEnd"},
        {"one line", "object Panel1: TPanel Left = 144 Visible = True end"},
        {"line feeds only", "object Panel1: TPanel\n  Left = 144\n  Visible = True\nend\n"},
        {"tabs", "object Panel1: TPanel\n\tLeft\t=\t144\n\tVisible = True\nend"},
        {"blanks anywhere", "  object\n Panel1 \n:\n TPanel Left\n=\n144 Visible=True end"},
        {"hexadecimal", "object Panel1: TPanel Left = $90 Visible = True end"},
        {"text after the final end", "object Panel1: TPanel Left = 144 Visible = True end\ngarbage ) ( 'x"},
        {"a byte 0 ends the text", std::string("object Panel1: TPanel Left = 144 Visible = True end\0'", 53)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(c.text), expected);
    }
}

TEST(ConvertTextToBinary, ReadsHeadersFlagsAndChildren) {
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
    };
    // One zero for the end of the properties, one for the end of the children; an object without
    // either still writes both.
    const std::string ends = Bytes({0, 0});
    // A flags byte goes before the class name when needed: 0xF0 plus 1 for inherited, 2 for a
    // child position and 4 for inline, so inherited with a position is 0xF3. The position follows
    // as an integer value with its own kind; 40000 is 0x9C40 and above 32767, hence four bytes.
    // The class name comes before the object name, which is an empty string for a nameless object.
    const Case cases[] = {
        {"nameless", "object TPanel\nend", Signature + Short("TPanel") + Short("") + ends},
        {"child position", "object Panel1: TPanel [3]\nend",
         Signature + Bytes({0xF2, 2, 3}) + Short("TPanel") + Short("Panel1") + ends},
        {"child position 0", "object TA [0] end", Signature + Bytes({0xF2, 2, 0}) + Short("TA") + Short("") + ends},
        {"large child position", "object TA [40000] end",
         Signature + Bytes({0xF2, 4, 0x40, 0x9C, 0, 0}) + Short("TA") + Short("") + ends},
        {"negative child position dropped", "object A: TA [-1] end", Signature + Short("TA") + Short("A") + ends},
        {"inherited", "inherited A: TA end", Signature + Bytes({0xF1}) + Short("TA") + Short("A") + ends},
        {"inline", "INLINE A: TA end", Signature + Bytes({0xF4}) + Short("TA") + Short("A") + ends},
        {"inherited with position", "Inherited A: TA [1] end",
         Signature + Bytes({0xF3, 2, 1}) + Short("TA") + Short("A") + ends},
        {"children", "object A: TA\n  X = 1\n  object B: TB\n    Y = 2\n  end\n  inline C: TC\n  end\nend",
         Signature + Short("TA") + Short("A") + Short("X") + Bytes({2, 1, 0}) + Short("TB") + Short("B") + Short("Y") +
             Bytes({2, 2, 0, 0}) + Bytes({0xF4}) + Short("TC") + Short("C") + Bytes({0, 0}) + Bytes({0})},
        {"dotted property names", "object A: TA Font.Name = x Font . Style . Bold = y end",
         Signature + Short("TA") + Short("A") + Short("Font.Name") + Bytes({7}) + Short("x") +
             Short("Font.Style.Bold") + Bytes({7}) + Short("y") + ends},
        {"UTF-8 names behind the mark", Bom + "object 名前: TPanel\n  幅 = 値\nend",
         Signature + Short("TPanel") + Short("名前") + Short("幅") + Bytes({7}) + Short("値") + ends},
        {"class name of 239 bytes", "object T" + std::string(238, 'n') + " end",
         Signature + Short("T" + std::string(238, 'n')) + Short("") + ends},
        // Its length byte would read as a flags byte: a flags byte without flags goes first.
        {"class name of 240 bytes", "object T" + std::string(239, 'n') + " end",
         Signature + Bytes({0xF0}) + Short("T" + std::string(239, 'n')) + Short("") + ends},
        {"long names cut to 255 bytes",
         "object A: T" + std::string(300, 'n') + " P" + std::string(300, 'p') + " = v" + std::string(300, 'v') + " end",
         Signature + Bytes({0xF0}) + Short("T" + std::string(254, 'n')) + Short("A") +
             Short("P" + std::string(254, 'p')) + Bytes({7}) + Short("v" + std::string(254, 'v')) + ends},
        {"a long name cut at a whole character, with its value on its line",
         Bom + "object A: TA\n  " + Repeat("é", 150) + " = 1\nend",
         Signature + Short("TA") + Short("A") + Short(Repeat("é", 127)) + Bytes({2, 1}) + ends},
        {"a long name cut at a whole character, with its value below",
         Bom + "object A: TA\n  " + Repeat("é", 150) + "\n  = 1\nend",
         Signature + Short("TA") + Short("A") + Short(Repeat("é", 127)) + Bytes({2, 1}) + ends},
    };
    // In the cut names é takes two bytes, so 255 bytes would end in the middle of the 128th; 127
    // of them, 254 bytes, remain. The value must still be found behind the cut name, on the same
    // line or the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(c.text), c.bytes);
    }
}

TEST(ConvertTextToBinary, IntegersTakeTheSmallestKind) {
    // Kinds 2, 3, 4 and 19 hold signed numbers of one, two, four and eight bytes, low byte first.
    // The borders lie unevenly about zero: -128 still fits one byte while 128 needs two.
    // Hexadecimal digits give the 64 bits themselves, so sixteen F are -1 and shrink to the single
    // byte FF, and leading zeros do not count towards the limit of digits.
    CheckValues({
        {"127", "127", Bytes({2, 0x7F})},
        {"128", "128", Bytes({3, 0x80, 0})},
        {"-128", "-128", Bytes({2, 0x80})},
        {"-5", "-5", Bytes({2, 0xFB})},
        {"$90", "$90", Bytes({3, 0x90, 0})},
        {"lower-case hexadecimal", "$ff", Bytes({3, 0xFF, 0})},
        {"2147483647", "2147483647", Bytes({4, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"2147483648", "2147483648", Bytes({19, 0, 0, 0, 0x80, 0, 0, 0, 0})},
        {"-2147483649", "-2147483649", Bytes({19, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"largest", "9223372036854775807", Bytes({19, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"smallest", "-9223372036854775808", Bytes({19, 0, 0, 0, 0, 0, 0, 0, 0x80})},
        {"64 hexadecimal bits as two's complement", "$FFFFFFFFFFFFFFFF", Bytes({2, 0xFF})},
        {"leading zeros", "$00000000000000000010", Bytes({2, 0x10})},
        {"minus zero", "-0", Bytes({2, 0})},
        // A "-" and the digits of one load of eight bytes, and one more.
        {"six digits behind a minus", "-123456", Bytes({4, 0xC0, 0x1D, 0xFE, 0xFF})},
        {"seven digits behind a minus", "-1234567", Bytes({4, 0x79, 0x29, 0xED, 0xFF})},
        {"eight digits behind a minus", "-12345678", Bytes({4, 0xB2, 0x9E, 0x43, 0xFF})},
        {"seven digits", "1234567", Bytes({4, 0x87, 0xD6, 0x12, 0x00})},
        {"eight digits", "12345678", Bytes({4, 0x4E, 0x61, 0xBC, 0x00})},
        {"eighteen digits", "-999999999999999999", Bytes({19, 0x01, 0x00, 0x9C, 0x58, 0x4C, 0x49, 0x1F, 0xF2})},
        {"decimal leading zeros beyond eighteen digits", "0000000000000000000000255", Bytes({3, 0xFF, 0})},
    });
}

TEST(ConvertTextToBinary, FloatingNumbersTakeTheKindOfTheirSuffix) {
    // No suffix or "f" gives the ten-byte kind 5, "s" a single (15), "c" a currency (16) and "d" a
    // date held as a double (17). A currency is written as its count of ten-thousandths: 15000C
    // stands for 1.5 and is stored as 15000, 0x3A98. That count is whole, so -2.5c becomes -3,
    // which is FD followed by seven FF.
    CheckValues({
        {"extended", "1.5", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F})},
        {"extended suffix", "1.5f", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F})},
        {"as the writer writes it", "-2.000000000000000000", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0})},
        {"exponent", "1E20", Bytes({5, 0, 0, 0x62, 0xAC, 0xC5, 0xEB, 0x78, 0xAD, 0x41, 0x40})},
        {"point without digits", "1.", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
        {"single", "1.5s", Bytes({15, 0, 0, 0xC0, 0x3F})},
        {"single upper case", "1.5S", Bytes({15, 0, 0, 0xC0, 0x3F})},
        {"integer with a suffix is a float", "12s", Bytes({15, 0, 0, 0x40, 0x41})},
        {"currency count", "12c", Bytes({16, 12, 0, 0, 0, 0, 0, 0, 0})},
        {"currency amount 1.5", "15000C", Bytes({16, 0x98, 0x3A, 0, 0, 0, 0, 0, 0})},
        {"currency rounds halves away from zero", "-2.5c", Bytes({16, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"date", "1.5d", Bytes({17, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F})},
        {"date upper case", "2D", Bytes({17, 0, 0, 0, 0, 0, 0, 0, 0x40})},
    });
}

TEST(ConvertTextToBinary, IdentifiersAndFixedWords) {
    // False, True, Nil and Null are a kind byte alone, in whatever case they are written. A dotted
    // name is put together before it is compared, so True.x is an ordinary identifier with its
    // name behind the kind 7.
    CheckValues({
        {"identifier", "clRed", Bytes({7}) + Short("clRed")},
        {"dotted identifier", "Form1.Button1", Bytes({7}) + Short("Form1.Button1")},
        {"False", "False", Bytes({8})},
        {"FALSE", "FALSE", Bytes({8})},
        {"true", "true", Bytes({9})},
        {"NIL", "NIL", Bytes({13})},
        {"null", "null", Bytes({0})},
        {"fixed word with a dotted part", "True.x", Bytes({7}) + Short("True.x")},
    });
}

// Words that differ from a fixed word by a byte, a case, a length, and identifiers of each length about the ones
// that a word of eight bytes is told by, each as the writer's own rule gives it.
TEST(ConvertTextToBinary, OnlyTheFixedWordsAreFixedWhateverTheirCase) {
    // The last three words have 15, 16 and 17 bytes. Among the short ones, tRuE, fAlSe, nIL and
    // NuLl are fixed words, while Fa1se and Tr_e have the right length but one wrong byte.
    const std::string words[] = {"Tru",
                                 "Truer",
                                 "tRuE",
                                 "True_",
                                 "_True",
                                 "True1",
                                 "Fals",
                                 "Falses",
                                 "fAlSe",
                                 "falsf",
                                 "ni",
                                 "nill",
                                 "nIL",
                                 "Nilx",
                                 "nul",
                                 "nulll",
                                 "NuLl",
                                 "nuLL0",
                                 "N",
                                 "x",
                                 "falsef",
                                 "FALSExy",
                                 "TRUEabcd",
                                 "nullnull1",
                                 "Fa1se",
                                 "Tr_e",
                                 "abcdefghijklmno",
                                 "abcdefghijklmnop",
                                 "abcdefghijklmnopq"};
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        const TValueType kind = KindOfIdentifier(word);
        // An identifier carries its name behind its kind; a fixed word is the kind byte and
        // nothing more.
        const std::string bytes = kind == TValueType::vaIdent ? Bytes({7}) + Short(word) : Bytes({std::uint8_t(kind)});
        EXPECT_EQ(Convert(PropertyText(word)), PropertyBinary(bytes));
        // Null would end a list; it is refused there.
        if (kind == TValueType::vaNull) continue;
        // The same word is tried inside a list, which opens with 1. Of the last three zeros the
        // first closes the list, the other two the properties and the children.
        EXPECT_EQ(Convert("object A: TA\r\n  P = (" + word + ")\r\nend\r\n"),
                  Signature + Short("TA") + Short("A") + Short("P") + Bytes({1}) + bytes + Bytes({0, 0, 0}));
    }
}

// Pure ASCII takes kind 6 with a length byte, or 12 with a length of four bytes when it is too
// long for that. Other text takes UTF-8 (20) when that is shorter than UTF-16 (18), and UTF-16 on
// a tie: 'ab'#233 needs 4 bytes against 6 and goes as UTF-8, while #233 needs 2 either way and
// stays UTF-16. The empty string goes as kind 18 with no units.
TEST(ConvertTextToBinary, StringsTakeTheKindOfTheirContent) {
    // Kind 18 counts units, kinds 12 and 20 count bytes; 300 characters of ASCII give 0x12C,
    // written 2C 01 00 00. Pieces behind a "+" belong to the same string, so the halves #55357 and
    // #56832 on its two sides still join into one character of four UTF-8 bytes.
    CheckValues({
        {"ASCII", "'Panel1'", Bytes({6}) + Short("Panel1")},
        {"joined", "'a' + 'b'", Bytes({6}) + Short("ab")},
        {"joined over lines", "'a' +\r\n    'b'\r\n  + #99", Bytes({6}) + Short("abc")},
        {"doubled apostrophe", "'It''s'", Bytes({6}) + Short("It's")},
        {"apostrophe code", "'It'#39's'", Bytes({6}) + Short("It's")},
        {"line break", "'a'#13#10'b'", Bytes({6}) + Short("a\r\nb")},
        {"empty", "''", Bytes({18, 0, 0, 0, 0})},
        {"two units of three bytes", "#20445#23384", Bytes({18, 2, 0, 0, 0, 0xDD, 0x4F, 0x58, 0x5B})},
        {"low 16 bits", "#65601", Bytes({6}) + Short("A")},
        {"one character of two bytes", "#233", Bytes({18, 1, 0, 0, 0, 0xE9, 0})},
        {"mostly ASCII", "'ab'#233", Bytes({20, 4, 0, 0, 0}) + "ab\xC3\xA9"},
        {"lone surrogate kept in UTF-16", "#55357", Bytes({18, 1, 0, 0, 0, 0x3D, 0xD8})},
        {"lone surrogate in UTF-8 is U+FFFD", "'abc'#55357", Bytes({20, 6, 0, 0, 0}) + "abc\xEF\xBF\xBD"},
        {"surrogate pair joined", "'abcd'#55357 + #56832", Bytes({20, 8, 0, 0, 0}) + "abcd\xF0\x9F\x98\x80"},
        {"long ASCII", "'" + std::string(200, 'x') + "' + '" + std::string(100, 'y') + "'",
         Bytes({12, 0x2C, 1, 0, 0}) + std::string(200, 'x') + std::string(100, 'y')},
    });
}

TEST(ConvertTextToBinary, StringsBehindTheMarkAreUtf8) {
    // Three characters take 5 bytes in UTF-8 and 6 in UTF-16, so kind 20 is expected.
    EXPECT_EQ(Convert(Bom + PropertyText("'\xC3\xA9t\xC3\xA9'")),
              PropertyBinary(Bytes({20, 5, 0, 0, 0}) + "\xC3\xA9t\xC3\xA9"));
    // The stray byte becomes U+FFFD, three bytes in UTF-8. With the x that makes 4 bytes in either
    // form, and the tie goes to UTF-16.
    EXPECT_EQ(Convert(Bom + PropertyText("'x\x80'")), PropertyBinary(Bytes({18, 2, 0, 0, 0, 'x', 0, 0xFD, 0xFF})));
    // The two bytes of the unfinished sequence give one replacement, not two: 3 + 3 = 6 bytes in
    // UTF-8 against 8 in UTF-16.
    EXPECT_EQ(Convert(Bom + PropertyText("'abc\xE5\x90'")),
              PropertyBinary(Bytes({20, 6, 0, 0, 0}) + "abc\xEF\xBF\xBD"));
}

// An ill-formed string gives the binary of the well-formed one that holds its replacements.
TEST(ConvertTextToBinary, EachMaximalSubpartInAStringBecomesOneReplacement) {
    for (const auto& c : IllFormedUtf8Cases()) {
        SCOPED_TRACE(c.Name);
        // Both sides go through the converter, so the choice of kind cancels out and what is
        // compared is how the bytes were replaced.
        EXPECT_EQ(Convert(Bom + PropertyText(StringTokenOf(c.Bytes))),
                  Convert(Bom + PropertyText(StringTokenOf(Utf16ToUtf8(c.Replaced)))));
    }
}

TEST(ConvertTextToBinary, StringsWithoutTheMarkAreInTheAnsiCodePage) {
    // Without the mark the byte E9 means whatever the ANSI code page says, so the pin has to stand
    // before the conversion. In windows-1252 it is é, which then goes out as the UTF-8 bytes C3
    // A9.
    TAnsiCodePagePin pin("windows-1252");
    EXPECT_EQ(Convert(PropertyText("'\xE9t\xE9'")), PropertyBinary(Bytes({20, 5, 0, 0, 0}) + "\xC3\xA9t\xC3\xA9"));
}

TEST(ConvertTextToBinary, ListsCollectionsSetsAndBinary) {
    TAnsiCodePagePin pin("windows-1252");
    // A list is 1, its values and a 0. A collection is 14, then for each item a 1, the properties
    // and a 0, and one more 0 at its end; an item's index goes before its 1, where -1 counts as no
    // index and -2 is kept as FE. A set is 11 and its members as short strings, closed by an empty
    // one. A string member stands for its first character, so 'bc' gives #98. Binary is 10, a
    // count of four bytes and the bytes.
    CheckValues({
        {"empty list", "()", Bytes({1, 0})},
        {"list", "(\r\n    1\r\n    'a' (x))", Bytes({1, 2, 1, 6, 1, 'a', 1, 7, 1, 'x', 0, 0})},
        {"empty collection", "<>", Bytes({14, 0})},
        {"collection",
         "<\r\n    item\r\n      Width = 50\r\n    end\r\n    ITEM [2]\r\n      Width = 60\r\n    End\r\n    item [-1] "
         "end>",
         Bytes({14, 1}) + Short("Width") + Bytes({2, 50, 0}) + Bytes({2, 2, 1}) + Short("Width") + Bytes({2, 60, 0}) +
             Bytes({1, 0, 0})},
        {"item index -2 kept", "<item [-2] end>", Bytes({14, 2, 0xFE, 1, 0, 0})},
        {"empty set", "[]", Bytes({11, 0})},
        {"set", "[akLeft, akTop]", Bytes({11}) + Short("akLeft") + Short("akTop") + Bytes({0})},
        {"empty set with a blank", "[ ]", Bytes({11, 0})},
        {"set with blanks about its commas and brackets", "[ akLeft ,akTop\r\n    , akRight ]",
         Bytes({11}) + Short("akLeft") + Short("akTop") + Short("akRight") + Bytes({0})},
        {"set of members of 16 and 17 bytes", "[abcdefghijklmnop,abcdefghijklmnopq]",
         Bytes({11}) + Short("abcdefghijklmnop") + Short("abcdefghijklmnopq") + Bytes({0})},
        {"set of numbers as written", "[1,$10 , -5]",
         Bytes({11}) + Short("1") + Short("$10") + Short("-5") + Bytes({0})},
        {"set of strings", "['A', #233, 'bc']", Bytes({11}) + Short("#65") + Short("#233") + Short("#98") + Bytes({0})},
        {"binary", "{0A 0B}", Bytes({10, 2, 0, 0, 0, 0x0A, 0x0B})},
        {"binary over lines", "{\r\n    010aff\r\n    FF}", Bytes({10, 4, 0, 0, 0, 1, 0x0A, 0xFF, 0xFF})},
        {"empty binary", "{}", Bytes({10, 0, 0, 0, 0})},
    });
}

TEST(ConvertTextToBinary, SetMembersAreStoredInTheAnsiCodePage) {
    {
        TAnsiCodePagePin pin("windows-1252");
        EXPECT_EQ(Convert(Bom + PropertyText("[été, 'é']")),
                  PropertyBinary(Bytes({11}) + Short("\xE9t\xE9") + Short("#233") + Bytes({0})));
    }
    {
        // Names are converted from the text's UTF-8 into the code page. A string member here
        // becomes the number of its first byte in that code page: あ is 82 A0 in Shift_JIS, hence
        // #130.
        TAnsiCodePagePin pin("Shift_JIS");
        EXPECT_EQ(Convert(Bom + PropertyText("[名前, 'あ']")),
                  PropertyBinary(Bytes({11}) + Short("\x96\xBC\x91\x4F") + Short("#130") + Bytes({0})));
    }
    {
        // With UTF-8 as the code page, é and #128 keep their own numbers, although their UTF-8
        // begins with other bytes. The euro sign lies beyond 255 and gives its first byte E2,
        // #226. Of 204451 the low 16 bits count: 204451 - 3 * 65536 = 7843, or U+1EA3, whose UTF-8
        // begins with E1, #225.
        TAnsiCodePagePin pin("UTF-8");
        EXPECT_EQ(Convert(Bom + PropertyText("[été, 'é', #128, '€', #204451]")),
                  PropertyBinary(Bytes({11}) + Short("été") + Short("#233") + Short("#128") + Short("#226") +
                                 Short("#225") + Bytes({0})));
    }
}

TEST(ConvertTextToBinary, ALongSetMemberIsCutAtAWholeCharacterOfTheCodePage) {
    // 300 characters of two bytes each, far longer than a short string in the text's own encoding.
    const std::string member = Repeat("\xC3\xA9", 300);
    {
        TAnsiCodePagePin pin("UTF-8");
        EXPECT_EQ(Convert(Bom + PropertyText("[" + member + "]")),
                  PropertyBinary(Bytes({11}) + Short(Repeat("\xC3\xA9", 127)) + Bytes({0})));
    }
    {
        // The cut comes after the conversion: é is one byte in windows-1252, so 255 characters
        // remain. Cutting the 600 bytes of UTF-8 first would leave 127.
        TAnsiCodePagePin pin("windows-1252");
        EXPECT_EQ(Convert(Bom + PropertyText("[" + member + "]")),
                  PropertyBinary(Bytes({11}) + Short(std::string(255, '\xE9')) + Bytes({0})));
    }
}

TEST(ConvertTextToBinary, ReportsGrammarErrorsWithTheirLine) {
    const TErrorCase cases[] = {
        {"empty text", "", "1 行で OBJECT が必要です"},
        {"blank text", "  \r\n\r\n", "3 行で OBJECT が必要です"},
        {"no keyword", "Panel1: TPanel", "1 行で OBJECT が必要です"},
        {"UTF-16 mark", "\xFF\xFEo\0", "1 行で ANSI または UTF8 エンコーディングが必要です"},
        {"no class name", "object\n:", "2 行で 識別子が必要です"},
        {"no class name behind the colon", "object A:\n  1", "2 行で 識別子が必要です"},
        {"child position not a number", "object A: TA [x]", "1 行で 数値が必要です"},
        {"child position a float", "object A: TA [1.5]", "1 行で 数値が必要です"},
        {"child position not closed", "object A: TA [1\n  X = 1", "2 行で '']'' が必要です"},
        {"property without =", "object A: TA\n  Left 1\nend", "2 行で ''='' が必要です"},
        {"property name part missing", "object A: TA\n  Font. = 1\nend", "2 行で 識別子が必要です"},
        {"end of text in the properties", "object A: TA\n  Left = 1\n", "3 行で 識別子が必要です"},
        {"end of text in the children", "object A: TA\n  object B: TB\n  end\n", "4 行で OBJECT が必要です"},
        {"property after a child", "object A: TA object B: TB end Left = 1 end", "1 行で OBJECT が必要です"},
        {"property after a child, laid out", "object A: TA\n  object B: TB\n  end\n  Left = 1\nend",
         "4 行で OBJECT が必要です"},
        {"two strings", "object A: TA\n  S = 'a' 'b'\nend", "2 行で 識別子が必要です"},
        {"no string behind +", "object A: TA\n  S = 'a' +\n  1\nend", "3 行で 文字列が必要です"},
        {"end of text behind +", "object A: TA\n  S = 'a' +", "2 行で 文字列が必要です"},
        {"unterminated string", "object A: TA\n  Left = 1\n  Caption = 'abc\n  Top = 2\nend",
         "3 行で 文字列定数が無効です"},
        {"no value", "object A: TA\n  Left = )\nend", "2 行で プロパティ値が無効です"},
        {"end of text for a value", "object A: TA\n  Left =\n", "3 行で プロパティ値が無効です"},
        {"comma in a list", "object A: TA\n  L = (1, 2)\nend", "2 行で プロパティ値が無効です"},
        {"end of text in a list", "object A: TA\n  L = (1\n", "3 行で プロパティ値が無効です"},
        {"Null inside a list, which would end it", "object A: TA\n  L = (1\n    null 2)\nend",
         "3 行で プロパティ値が無効です"},
        {"dotted value without identifier", "object A: TA\n  V = Form1.\nend", "2 行で 識別子が必要です"},
        {"dotted value with a blank", "object A: TA\n  V = Form1. Button1\nend", "2 行で 識別子が必要です"},
        {"no item", "object A: TA\n  C = <\n    x>\nend", "3 行で item が必要です"},
        {"end of text in a collection", "object A: TA\n  C = <\n", "3 行で item が必要です"},
        {"end of text in an item", "object A: TA\n  C = <item\n", "3 行で 識別子が必要です"},
        {"item index not a number", "object A: TA\n  C = <item [a] end>\nend", "2 行で 数値が必要です"},
        {"item index not closed", "object A: TA\n  C = <item [1 end>\nend", "2 行で '']'' が必要です"},
        {"set without comma", "object A: TA\n  S = [a b]\nend", "2 行で '','' が必要です"},
        {"set member missing", "object A: TA\n  S = [a,\n ]\nend", "3 行で 識別子が必要です"},
        {"set member a float", "object A: TA\n  S = [1.5]\nend", "2 行で 識別子が必要です"},
        {"set member the empty string", "object A: TA\n  S = [a, '']\nend", "2 行で 文字列定数が無効です"},
        {"end of text in a set", "object A: TA\n  S = [a", "2 行で '','' が必要です"},
        {"blank inside a binary pair", "object A: TA\n  B = {0 A}\nend", "2 行で バイナリ値が無効です"},
        {"not a hexadecimal digit", "object A: TA\n  B = {0G}\nend", "2 行で バイナリ値が無効です"},
        {"end of text in binary", "object A: TA\n  B = {0A\n", "3 行で バイナリ値が無効です"},
        {"malformed token behind the final end", "object A: TA\nend\n\n'abc", "4 行で 文字列定数が無効です"},
        {"long line behind the final end", "object A: TA\nend\n" + std::string(5000, 'x'), "3 行で 行が長すぎます"},
        {"byte that begins no UTF-8 character", Bom + "object A: TA\n  \x80 = 1\nend", "2 行で 識別子が必要です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(Convert(c.text), EParserError, c.message);
    }
}

// Far into a text the line of an error counts every line feed before it, in blanks, blank lines and binary
// values, across many fills of the window.
TEST(ConvertTextToBinary, CountsLinesAcrossTheWindow) {
    std::string text = "object A: TA\n";
    for (int i = 0; i < 4000; ++i) {
        // Two lines more, since line feeds are counted and the carriage return is not.
        if (i % 7 == 0) text += "\r\n\n";
        text += i % 11 == 0 ? "  B = {\n    0A0B\n    0C}\n" : "  Left = 1\n";
    }
    // Taken before the faulty line is added. The text so far ends in a line feed, so one more than
    // the count is the number of the line that comes next.
    std::int64_t line = 1 + std::count(text.begin(), text.end(), '\n');
    text += "  Left 1\nend\n";
    EXPECT_THROW_MSG(Convert(text), EParserError, std::to_string(line) + " 行で ''='' が必要です");
}

TEST(ConvertTextToBinary, ReportsNumbersThatCannotBeConverted) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // These errors name the number but no line, and are of the conversion type.
    // 9223372036854775808 is one more than 64 signed bits hold, and a child position is held to 32
    // bits although 2147483648 would do as a property value. A floating number is reported without
    // its suffix: 1-2s appears as 1-2. 1e39 is beyond the largest single, about 3.4e38.
    const Case cases[] = {
        {"minus alone", PropertyText("- 5"), "''-'' は整数ではありません"},
        {"dollar alone", PropertyText("$"), "''$'' は整数ではありません"},
        {"too large", PropertyText("9223372036854775808"), "''9223372036854775808'' は整数ではありません"},
        {"too many digits", PropertyText("-92233720368547758090"), "''-92233720368547758090'' は整数ではありません"},
        {"more than 64 bits", PropertyText("$10000000000000000"), "''$10000000000000000'' は整数ではありません"},
        {"child position beyond 32 bits", "object A: TA [2147483648] end", "''2147483648'' は整数ではありません"},
        {"malformed float", PropertyText("1-2"), "'1-2' は浮動小数点数ではありません"},
        {"malformed float with suffix", PropertyText("1-2s"), "'1-2' は浮動小数点数ではありません"},
        {"exponent without digits", PropertyText("1e"), "'1e' は浮動小数点数ではありません"},
        {"minus with suffix", PropertyText("-d"), "'-' は浮動小数点数ではありません"},
        {"beyond single", PropertyText("1e39s"), "'1e39' は浮動小数点数ではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(Convert(c.text), EConvertError, c.message);
    }
}

TEST(ConvertTextToBinary, BoundsTheNesting) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Deep enough that a reader recursing without a bound would run out of stack.
    const int million = 1000000;
    const Case cases[] = {
        {"a million lists", "object A: TA\n  P =\n" + Repeat("(\n", million), "1002 行で 入れ子が深すぎます"},
        {"a million collection items", "object A: TA\n  P = <\n" + Repeat("item P = <\n", million),
         "502 行で 入れ子が深すぎます"},
        {"a million objects", Repeat("object A: TA\n", million), "1001 行で 入れ子が深すぎます"},
        {"a million collections without items", "object A: TA\n  P =\n" + Repeat("<\n", million),
         "4 行で item が必要です"},
        {"objects, lists and items together",
         Repeat("object A: TA\n", 500) + "  P = (\n" + Repeat("<item Q = (\n", 300), "668 行で 入れ子が深すぎます"},
        {"one list too many", "object A: TA\n  P = " + Repeat("(", MaxNestingDepth), "2 行で 入れ子が深すぎます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(Convert(c.text), EParserError, c.message);
    }
    // Exactly as deep as allowed.
    std::string objects = Repeat("object A: TA\n", MaxNestingDepth) + Repeat("end\n", MaxNestingDepth);
    // As many objects as the limit allows, each inside the one before. Their end lines are there
    // so that the text is complete and a failure can come from the depth alone.
    EXPECT_NO_THROW(Convert(objects));
    // One list fewer than the limit, as the object around them takes a level itself.
    std::string lists =
        "object A: TA\n  P = " + Repeat("(", MaxNestingDepth - 1) + Repeat(")", MaxNestingDepth - 1) + "\nend";
    std::string binary = Convert(lists);
    // The 7 bytes are TA, A and P with their length bytes, 3 + 2 + 2. Each list adds its opening 1
    // and its closing 0, and the last two zeros end the object.
    EXPECT_EQ(binary.size(), Signature.size() + 7 + 2 * (MaxNestingDepth - 1) + 2);
}

TEST(ConvertTextToBinary, JoinsMultiMegabyteStrings) {
    const int lines = 60000;
    // wide takes over the opening lines from ascii, which is initialized before it in the same
    // declaration.
    std::string ascii = "object A: TA\n  S = \n", wide = ascii;
    std::string expectedAscii, expectedWide;
    for (int i = 0; i < lines; ++i) {
        std::string piece(64, static_cast<char>('a' + i % 26));
        ascii += "    '" + piece + "' +\n";
        expectedAscii += piece;
        wide += "    #20445#23384'x' +\n";
        // 20445 is 0x4FDD and 23384 is 0x5B58, written low byte first. The suffix s keeps the zero
        // byte in the string, where a plain literal would end at it. With x a line takes 6 bytes
        // in UTF-16 against 7 in UTF-8, so the whole string goes as UTF-16.
        expectedWide += "\xDD\x4F\x58\x5Bx\0"s;
    }
    ascii += "    'end'\nend\n";
    expectedAscii += "end";
    wide += "    'end'\nend\n";
    expectedWide += "e\0n\0d\0"s;
    // The kind and a length of four bytes, low byte first. The caller chooses the unit of the
    // length: bytes for vaLString, UTF-16 units for vaWString.
    auto header = [](TValueType kind, std::size_t length) {
        return Bytes({static_cast<int>(kind), int(length & 0xFF), int((length >> 8) & 0xFF), int((length >> 16) & 0xFF),
                      int(length >> 24)});
    };
    EXPECT_EQ(Convert(ascii), Signature + Short("TA") + Short("A") + Short("S") +
                                  header(TValueType::vaLString, expectedAscii.size()) + expectedAscii + Bytes({0, 0}));
    // Half the bytes, since the length counts units: 60000 * 3 + 3 = 180003.
    EXPECT_EQ(Convert(wide), Signature + Short("TA") + Short("A") + Short("S") +
                                 header(TValueType::vaWString, expectedWide.size() / 2) + expectedWide + Bytes({0, 0}));
}

namespace {

// Makes up a long description text as it is read, and remembers the most it was asked for at once.
class TGeneratedText : public TStream {
public:
    explicit TGeneratedText(int properties) : FProperties(properties) {}
    // Fills the buffer across as many pieces as it takes, so a caller's request may begin and end
    // in the middle of a property. The text is made piece by piece and is not held in memory as a
    // whole.
    std::int64_t Read(void* buffer, std::int64_t count) override {
        // Records what was asked for, not what was delivered, since the request shows the size of
        // the reader's window.
        FLargestRead = std::max(FLargestRead, count);
        std::int64_t done = 0;
        auto* out = static_cast<char*>(buffer);
        while (done < count) {
            if (FOffset == FPiece.size()) {
                if (!NextPiece()) break;
            }
            // Bounded both by the room left in the buffer and by what is left of the current
            // piece.
            std::size_t n = std::min<std::size_t>(count - done, FPiece.size() - FOffset);
            std::memcpy(out + done, FPiece.data() + FOffset, n);
            FOffset += n;
            done += static_cast<std::int64_t>(n);
        }
        FTotal += done;
        return done;
    }
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
    // Ignores where it is told to go and reports the bytes handed out so far, so it can tell a
    // position but not change it.
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return FTotal; }
    std::int64_t LargestRead() const { return FLargestRead; }
    std::int64_t Total() const { return FTotal; }

private:
    bool NextPiece() {
        FOffset = 0;
        if (FNext == -1)
            FPiece = "object A: TA\r\n";
        else if (FNext < FProperties)
            FPiece = "  Tag" + std::to_string(FNext % 1000) + " = " + std::to_string(FNext) + "\r\n";
        else if (FNext == FProperties)
            FPiece = "end\r\n";
        else
            return false;
        // Moved on after the piece is made, so FNext is the number of the piece to come.
        ++FNext;
        return true;
    }

    int FProperties;
    // -1 stands for the object's header, 0 up to FProperties - 1 for the properties, and
    // FProperties for the closing end.
    int FNext = -1;
    std::string FPiece;
    std::size_t FOffset = 0;
    std::int64_t FLargestRead = 0;
    std::int64_t FTotal = 0;
};

} // namespace

TEST(ConvertTextToBinary, ReadsAnyLengthThroughTheWindow) {
    const int properties = 300000;
    TGeneratedText source(properties);
    TMemoryStream target;
    ConvertTextToBinary(source, target);
    // Makes sure the text is many times longer than the window, or the bound on the reads would
    // prove little.
    EXPECT_GT(source.Total(), 5000000);
    // However long the text is, no single read may ask for more than this, which shows that the
    // source is not loaded at one go.
    EXPECT_LE(source.LargestRead(), 4095);
    std::string bytes = StreamBytes(target);
    // The end of the binary stands for the whole: the last property has the number 299999, so its
    // name is Tag999 (299999 % 1000), and its value with the two closing zeros is the last thing
    // written.
    TBinaryWriter expectedTail;
    expectedTail.WriteShortString("Tag999");
    expectedTail.WriteInteger(properties - 1);
    expectedTail.WriteByte(0);
    expectedTail.WriteByte(0);
    ASSERT_GT(bytes.size(), expectedTail.Bytes().size());
    EXPECT_EQ(bytes.substr(bytes.size() - expectedTail.Bytes().size()), expectedTail.Bytes());
}

TEST(ConvertTextToBinary, AppendsAtTheTargetPosition) {
    TMemoryStream source, target;
    LoadStream(source, "xyzobject TA end");
    // Reading starts at the source's position, so the xyz ahead of it is not seen; read from the
    // start, the text would not begin with an object.
    source.SetPosition(3);
    target.WriteBuffer("ab", 2);
    ConvertTextToBinary(source, target);
    EXPECT_EQ(StreamBytes(target), "ab" + Signature + Short("TA") + Short("") + Bytes({0, 0}));
}

// A target with content behind its position is written over from there, as a stream write does; a failure
// early in a text leaves the target as it was.
TEST(ConvertTextToBinary, WritesOverTheTargetFromItsPositionAndKeepsItOnFailure) {
    TMemoryStream source, target;
    LoadStream(source, "object TA end");
    target.WriteBuffer("abcdefghijklmnopqrstuvwxyz", 26);
    // The conversion starts behind "ab", in the middle of the content already there.
    target.SetPosition(2);
    ConvertTextToBinary(source, target);
    // 4 + 3 + 1 + 2 = 10 bytes, which replace c to l; the target is not shortened, so m to z stay
    // behind them.
    std::string written = Signature + Short("TA") + Short("") + Bytes({0, 0});
    EXPECT_EQ(StreamBytes(target),
              "ab" + written + std::string("abcdefghijklmnopqrstuvwxyz").substr(2 + written.size()));
    EXPECT_EQ(target.Position(), static_cast<std::int64_t>(2 + written.size()));

    TMemoryStream bad, kept;
    // The missing "=" is on the third line. By then the header and Left have been converted, yet
    // neither may have reached the target.
    LoadStream(bad, "object A: TA\n  Left = 1\n  Top 2\nend\n");
    kept.WriteBuffer("ab", 2);
    EXPECT_THROW(ConvertTextToBinary(bad, kept), EParserError);
    EXPECT_EQ(StreamBytes(kept), "ab");
    EXPECT_EQ(kept.Position(), 2);
}

// Damaged texts are refused with a parser or conversion error, never anything worse.
TEST(ConvertTextToBinary, DamagedTextsAreRefusedCleanly) {
    // Brings together many forms of value, a child and names beyond ASCII, so that damage at a
    // random place hits many different parts of the reader.
    const std::string sample =
        Bom + "object Panel1: TPanel [2]\r\n  Left = $90\r\n  Caption = 'It''s'#13#10 + #20445\r\n  Ratio = 1.5E3s\r\n"
              "  Money = 12c\r\n  Anchors = [akLeft, 1, 'x']\r\n  Lines.Strings = (\r\n    'a'\r\n    (1 2))\r\n"
              "  Items = <\r\n    item [3]\r\n      W = 50\r\n    end>\r\n  Data = {0A0B}\r\n  名前 = 値.x\r\n"
              "  inline B: TB\r\n  end\r\nend\r\n";
    // The undamaged sample must convert, or the loop would be testing a text that is refused from
    // the start.
    ASSERT_NO_THROW(Convert(sample));
    std::mt19937_64 random(4711);
    // Marks with a meaning in the grammar, blanks, and bytes that begin or break UTF-8 sequences.
    // The use of sizeof less 1 leaves out the literal's closing zero.
    const char pieces[] = "'#$-+.,:=()[]<>{}\r\n\t 0aE\x80\xC3\xE5\xF0\xFF";
    for (int i = 0; i < 20000; ++i) {
        std::string text = sample;
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) {
            std::size_t at = random() % text.size();
            switch (random() % 4) {
            case 0: text[at] = pieces[random() % (sizeof pieces - 1)]; break;
            case 1: text.insert(at, 1, pieces[random() % (sizeof pieces - 1)]); break;
            case 2: text.erase(at, 1 + random() % 8); break;
            default: text.resize(at); break;
            }
            // A text cut to nothing ends the damage, as the next place is drawn modulo its size.
            if (text.empty()) break;
        }
        SCOPED_TRACE(text);
        // A damaged text may still be valid, so passing without an exception is fine too. An
        // exception of another type is not caught here and fails the test.
        try {
            Convert(text);
        } catch (const EParserError&) {
        } catch (const EConvertError&) {
        }
    }
}

// A class or object name longer than a short string is cut behind a whole character, so that its text reads back.
TEST(ConvertTextToBinary, AClassOrObjectNameCutToAShortStringEndsInAWholeCharacter) {
    // 253 bytes and a character of three: the cut at 255 falls inside the character.
    std::string name = std::string(253, 'H') + "\xE4\xBF\x9D";
    const std::string bom = "\xEF\xBB\xBF";
    // The long name stands in turn as the class of a nameless object, as an object's name and as a
    // class behind a name.
    for (const std::string& header : {name, "A: " + name, name + ": TA"}) {
        SCOPED_TRACE(header.substr(0, 8));
        std::string binary = Convert(bom + "object " + header + "\nend\n");
        std::string cut(253, 'H');
        // Looks for the length byte together with the name, so the length must have shrunk to 253
        // too. It searches instead of comparing the whole binary because a class name this long
        // also has a flags byte before it.
        EXPECT_NE(binary.find(char(253) + cut), std::string::npos);
        EXPECT_EQ(binary.find(cut + "\xE4"), std::string::npos);
    }
}

TEST(ConvertTextToBinary, ADottedNameCutToAShortStringEndsInAWholePart) {
    std::string first(127, 'a'), part(126, 'b');
    // 127 + 1 + 126 + 1 + 126 bytes: the cut at 255 falls just behind the second ".".
    std::string dotted = first + "." + part + "." + part;
    TMemoryStream source, target;
    LoadStream(source, "object A: TA\n  " + dotted + " = " + dotted + "\nend\n");
    ConvertTextToBinary(source, target);
    std::string binary = StreamBytes(target);
    // Keeping 255 bytes would leave a dot at the end with no part behind it, which does not read
    // back as a name. The dot goes too, and 127 + 1 + 126 = 254 bytes remain.
    std::string expected = first + "." + part;
    // Name and value are looked for as one run, with the identifier kind 7 between them, so both
    // must have been cut in the same way.
    EXPECT_NE(
        binary.find(std::string(1, char(expected.size())) + expected + char(7) + char(expected.size()) + expected),
        std::string::npos);
}
