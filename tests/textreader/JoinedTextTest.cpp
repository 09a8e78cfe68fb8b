#include "paneldesc/textreader/JoinedText.h"
#include "paneldesc/core/Unicode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string Joined(std::u16string_view units) {
    std::string text(3 * units.size(), '\0');
    char* out = text.data();
    for (char16_t unit : units) out = PutJoinedUnit(out, unit);
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

std::string JoinedAsUtf8(std::string_view text) {
    std::string utf8(JoinedUtf8Length(text), '\0');
    char* end = WriteJoinedAsUtf8(text, utf8.data());
    EXPECT_EQ(end, utf8.data() + utf8.size());
    return utf8;
}

// Joined text carries the same characters as the UTF-16 units it was made of: its UTF-8 is that of the units
// (pairs joined, lone halves U+FFFD), and its units are the units themselves, lone halves included.
void ExpectSameCharacters(std::u16string_view units) {
    std::string text = Joined(units);
    ASSERT_EQ(JoinedAsUtf8(text), Utf16ToUtf8(units));
    std::u16string back;
    AppendJoinedToUtf16(back, text);
    ASSERT_EQ(back, units);
}

TEST(JoinedText, CarriesTheCharactersOfItsUnits) {
    const std::u16string cases[] = {
        u"",        u"Panel",   u"caf\u00E9",    u"\u4FDD\u5B58",       u"\xD83D\xDE00",
        u"a\xD83D", u"\xDE00z", u"\xDE00\xD83D", u"\xD83D\xD83D\xDE00", u"\xFFFF\x07FF\x0800\x0080\x007F",
    };
    for (const auto& units : cases) ExpectSameCharacters(units);
}

TEST(JoinedText, AgreesWithTheUtf16ConversionOnRandomUnits) {
    std::mt19937 random(20261220);
    // Mostly the edges of each sequence length and the surrogate ranges.
    const char16_t edges[] = {0x0000, 0x007F, 0x0080, 0x07FF, 0x0800, 0xD7FF,
                              0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFF};
    for (int round = 0; round < 20000; ++round) {
        std::u16string units(random() % 12, u'\0');
        for (char16_t& unit : units)
            unit = random() % 2 ? edges[random() % std::size(edges)] : static_cast<char16_t>(random());
        ExpectSameCharacters(units);
        if (HasFatalFailure()) return;
    }
}

// A well-formed UTF-8 text is joined text without surrogate codes.
TEST(JoinedText, TakesUtf8AsItStands) {
    const std::string utf8 = "a\xC3\xA9\xE4\xBF\x9D\xF0\x9F\x98\x80";
    EXPECT_EQ(JoinedAsUtf8(utf8), utf8);
    std::u16string units;
    AppendJoinedToUtf16(units, utf8);
    EXPECT_EQ(units, Utf8ToUtf16(utf8));
}

// The room given bounds the writing: a unit, or a pair, that does not fit whole is left out.
TEST(JoinedText, WritesNoUnitBeyondItsRoom) {
    // A character beyond U+FFFF stands as four bytes and gives a pair of units.
    const std::string text = "a\xE4\xBF\x9D\xF0\x9F\x98\x80z";
    const std::size_t rooms[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::size_t written[] = {0, 0, 2, 2, 4, 4, 4, 4, 8, 8, 10};
    for (std::size_t k = 0; k < std::size(rooms); ++k) {
        SCOPED_TRACE(rooms[k]);
        std::string bytes(12, '#');
        char* end = WriteJoinedAsUtf16Le(text, bytes.data(), bytes.data() + rooms[k]);
        EXPECT_EQ(static_cast<std::size_t>(end - bytes.data()), written[k]);
        EXPECT_EQ(bytes.substr(written[k]), std::string(12 - written[k], '#'));
    }
}

} // namespace
