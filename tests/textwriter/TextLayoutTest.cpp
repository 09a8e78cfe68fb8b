#include "paneldesc/textwriter/TextLayout.h"
#include "paneldesc/core/Unicode.h"
#include "paneldesc/core/VectorLevel.h"

#include "IllFormedUtf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The string layout unit by unit, as plainly as it can be said: the reference for the laid-out text.
std::string ReferenceLayout(const std::u16string& units, int level) {
    if (units.empty()) return "''";
    const std::string newLine = "\r\n" + std::string(2 * static_cast<std::size_t>(level + 1), ' ');
    std::string text = units.size() > 64 ? newLine : "";
    bool quoted = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (i > 0 && i % 64 == 0) {
            if (quoted) text += '\'';
            text += " +" + newLine;
            quoted = false;
        }
        unsigned unit = units[i];
        bool quotable = unit >= 32 && unit <= 127 && unit != '\'';
        if (quotable != quoted) text += '\'';
        quoted = quotable;
        if (quotable) {
            text += static_cast<char>(unit);
        } else {
            text += '#';
            text += std::to_string(unit);
        }
    }
    if (quoted) text += '\'';
    return text;
}

// The bytes with the read slack behind them, filled with `filler`.
std::string Padded(std::string_view bytes, char filler) {
    return std::string(bytes) + std::string(StringReadSlack, filler);
}

// The layout by the kernels of every vector level that the machine has, which must all agree.
template <typename Append> std::string AtEveryLevel(Append append) {
    std::string first;
    for (TVectorLevel level : RunnableVectorLevels()) {
        TTextBuffer out(16);
        append(out, StringKernelsOf(level));
        std::string text(out.Data(), out.Size());
        if (level == TVectorLevel::vlPortable)
            first = std::move(text);
        else
            EXPECT_EQ(text, first) << "at the vector level " << VectorLevelName(level);
    }
    return first;
}

std::string LayOut(std::string_view bytes, TStringCoding coding, int level, char filler = '\x80') {
    std::string padded = Padded(bytes, filler);
    return AtEveryLevel([&](TTextBuffer& out, const TStringKernels& kernels) {
        AppendStringValue(out, std::string_view(padded).substr(0, bytes.size()), coding, level, kernels);
    });
}

std::string LayOut(const std::u16string& units, int level) {
    return AtEveryLevel(
        [&](TTextBuffer& out, const TStringKernels& kernels) { AppendStringValue(out, units, level, kernels); });
}

std::string Utf16Le(const std::u16string& units) {
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST(TextLayout, StringsOfEachKind) {
    const std::string x64(64, 'x');
    struct TCase {
        const char* Name;
        std::string Utf8;
        std::string Expected;
    } cases[] = {
        {"empty", "", "''"},
        {"apostrophe", "It's", "'It'#39's'"},
        {"line break", "a\r\nb", "'a'#13#10'b'"},
        {"Japanese", "\xE4\xBF\x9D\xE5\xAD\x98", "#20445#23384"},
        {"delete stands quoted", "\x7F", "'\x7F'"},
        {"64 units on one line", x64, "'" + x64 + "'"},
        {"65 units on two lines", x64 + "y", "\r\n    '" + x64 + "' +\r\n    'y'"},
        {"a pair split by the line end", std::string(63, 'x') + "\xF0\x9F\x98\x80",
         "\r\n    '" + std::string(63, 'x') + "'#55357 +\r\n    #56832"},
        {"a pair that ends the line", std::string(62, 'x') + "\xF0\x9F\x98\x80",
         "'" + std::string(62, 'x') + "'#55357#56832"},
        {"a code that ends the first line", std::string(63, 'x') + "\xC3\xA9z",
         "\r\n    '" + std::string(63, 'x') + "'#233 +\r\n    'z'"},
        {"one replacement for each maximal subpart",
         "a\xE3\x81"
         "b\xFF\xC0\xAF",
         "'a'#65533'b'#65533#65533#65533"},
        {"a surrogate encoded in UTF-8", "\xED\xA0\x80", "#65533#65533#65533"},
        {"overlong three bytes", "\xE0\x80\xAF", "#65533#65533#65533"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "#65533#65533#65533#65533"},
        {"a truncated character at the end", "ab\xE3\x81", "'ab'#65533"},
        {"U+FFFD itself", "\xEF\xBF\xBD", "#65533"},
        {"a code within the bytes a lead byte claims",
         "\xE3\x0A"
         "A",
         "#65533#10'A'"},
        {"codes within the bytes of a cut four-byte lead", "x\xF0\x9F\r\n", "'x'#65533#13#10"},
        {"an apostrophe after a cut lead", "\xC3'", "#65533#39"},
        {"codes right after a four-byte lead", "\xF0\r\n\t", "#65533#13#10#9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LayOut(c.Utf8, TStringCoding::Utf8, 1), c.Expected);
        EXPECT_EQ(LayOut(Utf8ToUtf16(c.Utf8), 1), c.Expected);
        EXPECT_EQ(LayOut(Utf16Le(Utf8ToUtf16(c.Utf8)), TStringCoding::Utf16Le, 1), c.Expected);
    }
}

// Each case at every place of a block and of a line, so that the block layout, which falls back to the exact one
// for ill-formed bytes, and the exact one both meet it, also where a line breaks within or behind it.
TEST(TextLayout, EachMaximalSubpartBecomesOneReplacement) {
    for (const auto& c : IllFormedUtf8Cases()) {
        for (std::size_t before = 0; before < 70; ++before) {
            for (const char* unit : {"x", "\x01", "\xC3\xA9"}) {
                std::string bytes;
                for (std::size_t k = 0; k < before; ++k) bytes += unit;
                bytes += c.Bytes + "yz";
                const std::u16string one = ReferenceUtf8ToUtf16(unit);
                std::u16string units;
                for (std::size_t k = 0; k < before; ++k) units += one;
                units += c.Replaced + u"yz";
                SCOPED_TRACE(testing::Message() << c.Name << " after " << before << " of " << int(unit[0]));
                ASSERT_EQ(LayOut(bytes, TStringCoding::Utf8, 0), ReferenceLayout(units, 0));
            }
        }
    }
}

TEST(TextLayout, BytesBehindTheStringChangeNothing) {
    const std::string strings[] = {"ab\xE3\x81", "\xE3", "x\xF0\x9F\x98", "caf\xC3", std::string(40, 'q') + "\xE8\xAA"};
    for (const auto& bytes : strings) {
        for (char filler : {'\x80', '\xBF', '\0', 'a', '\''}) {
            SCOPED_TRACE(testing::Message() << bytes.size() << " bytes, filler " << int(filler));
            EXPECT_EQ(LayOut(bytes, TStringCoding::Utf8, 0, filler), ReferenceLayout(ReferenceUtf8ToUtf16(bytes), 0));
        }
    }
}

// Pieces that give every kind of unit and sequence, then ill-formed bytes.
const char* const Utf8Pieces[] = {"a",
                                  "Panel ",
                                  " ",
                                  "'",
                                  "\r\n",
                                  "\t",
                                  "\x7F",
                                  "caf\xC3\xA9",
                                  "\xC3\x9C",
                                  "\xE4\xBF\x9D",
                                  "\xE8\xAA\xAD\xE3\x81\xBF",
                                  "\xEF\xBF\xBD",
                                  "\xF0\x9F\x98\x80",
                                  "\xF4\x8F\xBF\xBF",
                                  "\xED\x9F\xBF",
                                  "\xEE\x80\x80",
                                  "0123456789abcdef",
                                  "the panel's",
                                  "\x80",
                                  "\xBF",
                                  "\xC0\xAF",
                                  "\xC1",
                                  "\xE0\x80\x80",
                                  "\xE0\xA0\x80",
                                  "\xED\xA0\x80",
                                  "\xF0\x80\x80\x80",
                                  "\xF5",
                                  "\xFF",
                                  "\xE3\x81",
                                  "\xF0\x9F\x98"};
constexpr std::size_t WellFormedPieces = 18;

// The pieces in random order and length, only the well-formed ones if asked.
std::string RandomUtf8(std::mt19937& random, bool wellFormed = false) {
    const std::size_t pieces = wellFormed ? WellFormedPieces : std::size(Utf8Pieces);
    std::size_t length = random() % 4 == 0 ? random() % 400 : random() % 70;
    std::string text;
    while (text.size() < length) text += Utf8Pieces[random() % pieces];
    return text;
}

// Random strings from the pieces, each at a random level and with random bytes behind it, against the reference.
void ExpectRandomStringsLaidOutAsTheReference(unsigned seed, int count, bool wellFormed) {
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        std::string bytes = RandomUtf8(random, wellFormed);
        int level = static_cast<int>(random() % 4);
        SCOPED_TRACE(testing::Message() << "string " << i);
        ASSERT_EQ(LayOut(bytes, TStringCoding::Utf8, level, static_cast<char>(random())),
                  ReferenceLayout(ReferenceUtf8ToUtf16(bytes), level));
    }
}

TEST(TextLayout, RandomUtf8StringsMatchTheReferenceLayout) {
    ExpectRandomStringsLaidOutAsTheReference(20261220, 20000, false);
}

// A last character whose lead byte ends a block leaves the last block nothing but its continuation bytes: the
// string ends with that character, whatever the number of its lines and of the blocks decoded at a time.
TEST(TextLayout, ALastCharacterBegunInTheBlockBefore) {
    for (const char* last : {"\xC3\xA9", "\xE8\xAA\xAD", "\xF0\x9F\x98\x80"}) {
        for (std::size_t before = 20; before < 1200; ++before) {
            const std::string bytes = std::string(before, 'a') + last;
            SCOPED_TRACE(testing::Message() << before << " bytes before " << int(static_cast<unsigned char>(*last)));
            ASSERT_EQ(LayOut(bytes, TStringCoding::Utf8, 0), ReferenceLayout(ReferenceUtf8ToUtf16(bytes), 0));
        }
    }
}

// Most strings are well-formed, and are decoded on a path of their own.
TEST(TextLayout, RandomWellFormedStringsMatchTheReferenceLayout) {
    ExpectRandomStringsLaidOutAsTheReference(20261221, 10000, true);
}

// A well-formed string is decoded in blocks of fixed places; a character of two, three or four bytes at each place
// of the first blocks, after ASCII or after other such characters, ends a block or spans two.
TEST(TextLayout, CharactersAtEveryPlaceOfTheBlocks) {
    for (const char* character : {"\xC3\xA9", "\xE8\xAA\xAD", "\xF0\x9F\x98\x80"}) {
        for (const char* filler : {"a", "\xE4\xBF\x9D", "'"}) {
            for (std::size_t before = 0; before < 100; ++before) {
                std::string bytes;
                while (bytes.size() < before) bytes += filler;
                bytes += character;
                bytes += "tail text";
                SCOPED_TRACE(testing::Message() << bytes.size() << " bytes, filler " << filler);
                ASSERT_EQ(LayOut(bytes, TStringCoding::Utf8, 0), ReferenceLayout(ReferenceUtf8ToUtf16(bytes), 0));
            }
        }
    }
}

// A string of up to 64 bytes takes one line, decoded as two blocks whatever its length: at each length, a last
// character whole or cut by the end, with bytes behind it that would look like its rest or like a lead byte.
TEST(TextLayout, ShortStringsOfEveryLength) {
    const std::string lasts[] = {"\xC3", "\xE3\x81", "\xF0\x9F\x98", "\xF0\x9F\x98\x80", "\xE8\xAA\xAD", "'", "\t"};
    for (const std::string& last : lasts) {
        for (std::size_t length = last.size(); length <= 68; ++length) {
            const std::string bytes = std::string(length - last.size(), 'a') + last;
            for (char filler : {'\x80', '\xF0'}) {
                SCOPED_TRACE(testing::Message() << length << " bytes, filler " << int(filler));
                ASSERT_EQ(LayOut(bytes, TStringCoding::Utf8, 1, filler),
                          ReferenceLayout(ReferenceUtf8ToUtf16(bytes), 1));
            }
        }
    }
}

TEST(TextLayout, RandomUnitsMatchTheReferenceLayout) {
    std::mt19937 random(7);
    const char16_t typical[] = {u'a', u' ', u'\'', u'\r', 127, 128, 0xFFFF, 0xD800, 0xDFFF, 0x4FDD, 9, 0};
    for (int i = 0; i < 5000; ++i) {
        std::u16string units(random() % 300, u'x');
        for (char16_t& unit : units)
            unit = random() % 2 ? typical[random() % std::size(typical)] : static_cast<char16_t>(random());
        int level = static_cast<int>(random() % 3);
        SCOPED_TRACE(testing::Message() << "string " << i);
        const std::string expected = ReferenceLayout(units, level);
        ASSERT_EQ(LayOut(units, level), expected);
        ASSERT_EQ(LayOut(Utf16Le(units), TStringCoding::Utf16Le, level), expected);
    }
}

TEST(TextLayout, AsciiStringsMatchTheReferenceLayout) {
    std::mt19937 random(11);
    for (int i = 0; i < 5000; ++i) {
        std::string bytes(random() % 200, 'x');
        for (char& b : bytes)
            b = random() % 3 ? static_cast<char>('a' + random() % 26) : static_cast<char>(random() % 128);
        SCOPED_TRACE(testing::Message() << "string " << i);
        ASSERT_EQ(LayOut(bytes, TStringCoding::Ascii, 1), ReferenceLayout(ReferenceUtf8ToUtf16(bytes), 1));
    }
}

// A block of lead bytes that no continuation follows is laid out before it is found ill-formed; whatever the units
// before it, what it stores stays within the room of its line, which a fresh buffer gives exactly.
TEST(TextLayout, IllFormedBlocksStayWithinTheRoomOfTheirLine) {
    for (unsigned char lead : {0xF0, 0xF1, 0xF4, 0xE0, 0xED, 0xC2, 0xFF, 0x80}) {
        for (std::size_t before = 0; before < 64; ++before) {
            for (const char* unit : {"x", "\x01"}) {
                std::string bytes;
                for (std::size_t k = 0; k < before; ++k) bytes += unit;
                bytes += std::string(70, static_cast<char>(lead));
                SCOPED_TRACE(testing::Message()
                             << "lead " << int(lead) << " after " << before << " of " << int(unit[0]));
                ASSERT_EQ(LayOut(bytes, TStringCoding::Utf8, 0), ReferenceLayout(ReferenceUtf8ToUtf16(bytes), 0));
            }
        }
    }
}

TEST(TextLayout, QuotedStringsGoOutAtOnceOrNotAtAll) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        bool Taken;
    } cases[] = {
        {"empty", "", false},
        {"letters", "Panel1", true},
        {"64 letters", std::string(64, 'a'), true},
        {"65 letters", std::string(65, 'a'), false},
        {"an apostrophe", "It's", false},
        {"a control character", "a\tb", false},
        {"outside ASCII", "caf\xC3\xA9", false},
        {"the last of 40", std::string(39, 'a') + "\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string padded = Padded(c.Bytes, '\'');
        TTextBuffer out(0);
        EXPECT_EQ(AppendQuotedString(out, std::string_view(padded).substr(0, c.Bytes.size())), c.Taken);
        EXPECT_EQ(std::string(out.Data(), out.Size()), c.Taken ? "'" + c.Bytes + "'" : "");
    }
}

} // namespace
