// The memo's lines as an editor changes them: replacing a range in place, where lines begin, what a change tells.
#include "paneldesc/components/Strings.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The lines as a text made anew from scratch gives them.
std::vector<std::u16string> LinesOf(const TStrings& strings) {
    std::vector<std::u16string> lines;
    for (int i = 0; i < strings.Count(); ++i) lines.emplace_back(strings.Strings(i));
    return lines;
}

// Compares an edited object with one built from its own text. Equal texts show that the edit left
// nothing for SetText to normalise, and equal starts show that line positions adjusted by the edit
// match those found from scratch.
void ExpectSameLines(const TStrings& edited) {
    TStrings fresh;
    fresh.SetText(std::u16string(edited.Text()));
    EXPECT_EQ(fresh.Text(), edited.Text());
    // A fatal check, because the loop below uses the fresh object's count to index both. It leaves
    // only this helper, so a caller that must stop has to test for the failure itself.
    ASSERT_EQ(LinesOf(edited), LinesOf(fresh));
    // The loop runs one past the last line, since LineStart also answers for the place where a
    // further line would begin.
    for (int i = 0; i <= fresh.Count(); ++i) {
        EXPECT_EQ(edited.LineStart(i), fresh.LineStart(i)) << "line " << i;
        if (i < fresh.Count()) {
            EXPECT_EQ(edited.LineAt(fresh.LineStart(i)), i);
        }
    }
}

} // namespace

// Positions and lengths count UTF-16 units, line breaks included. The returned count covers the
// text put in after its breaks became CR LF, but not a closing break that Replace adds itself.
TEST(Strings, ReplaceChangesTheTextInPlaceAndKeepsEveryLineEnded) {
    struct Case {
        const char* name;
        std::u16string before;
        std::size_t start, length;
        std::u16string text;
        std::u16string after;
        std::size_t taken;
    };
    // "1\n2\r3\r\n" grows to three lines of three units, hence 9. Typing "x" after the last break
    // returns 1 although "x\r\n" is added. Text left without a final break gets one, but an empty
    // text stays empty.
    const Case cases[] = {
        {"typing inside a line", u"ab\r\ncd\r\n", 1, 0, u"x", u"axb\r\ncd\r\n", 1},
        {"typing on the empty line after the last", u"ab\r\n", 4, 0, u"x", u"ab\r\nx\r\n", 1},
        {"typing into nothing", u"", 0, 0, u"x", u"x\r\n", 1},
        {"a break in a line", u"abcd\r\n", 2, 0, u"\r\n", u"ab\r\ncd\r\n", 2},
        {"a break at the end", u"ab\r\n", 4, 0, u"\r\n", u"ab\r\n\r\n", 2},
        {"LF and CR are made CR LF", u"ab\r\n", 1, 0, u"1\n2\r3\r\n", u"a1\r\n2\r\n3\r\nb\r\n", 9},
        {"a lone CR at the end of the text put in", u"ab\r\n", 1, 0, u"x\r", u"ax\r\nb\r\n", 3},
        {"deleting a break joins two lines", u"ab\r\ncd\r\n", 2, 2, u"", u"abcd\r\n", 0},
        {"deleting the last break leaves it", u"ab\r\n", 2, 2, u"", u"ab\r\n", 0},
        {"deleting the last line's text", u"ab\r\ncd\r\n", 4, 2, u"", u"ab\r\n\r\n", 0},
        {"deleting a whole last line", u"ab\r\ncd\r\n", 4, 4, u"", u"ab\r\n", 0},
        {"deleting everything", u"ab\r\ncd\r\n", 0, 8, u"", u"", 0},
        {"replacing across lines", u"ab\r\ncd\r\nef\r\n", 1, 4, u"X\nY", u"aX\r\nYd\r\nef\r\n", 4},
        {"replacing everything with one line", u"ab\r\ncd\r\n", 0, 8, u"z", u"z\r\n", 1},
        {"deleting up to the end keeps the last line ended", u"ab\r\ncd\r\n", 1, 7, u"", u"a\r\n", 0},
        {"nothing for nothing", u"ab\r\n", 1, 0, u"", u"ab\r\n", 0},
        {"characters outside the basic plane", u"ab\r\n", 1, 0, u"\U0001F600", u"a\U0001F600b\r\n", 2},
    };
    for (const bool startsKnown : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (startsKnown ? ", line starts known" : ", line starts unknown"));
            TStrings strings;
            strings.SetText(c.before);
            // Count is called for its side effect, not its result: Replace must work both when the
            // line starts are already worked out and when they are not.
            if (startsKnown) strings.Count();
            EXPECT_EQ(strings.Replace(c.start, c.length, c.text), c.taken);
            EXPECT_EQ(strings.Text(), c.after);
            ExpectSameLines(strings);
        }
    }
}

TEST(Strings, ReplaceTellsOfARealChangeOnce) {
    TStrings strings;
    strings.SetText(u"ab\r\n");
    int told = 0;
    // Set after SetText, so the initial text is not counted.
    strings.OnChange = [&] { ++told; };
    const auto revision = strings.Revision();
    strings.Replace(1, 0, u"x");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(strings.Revision(), revision + 1);
    // Replacing nothing with nothing must neither call OnChange nor raise the revision.
    strings.Replace(2, 0, u"");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(strings.Revision(), revision + 1);
}

TEST(Strings, ReplaceRefusesRangesOutsideTheTextOrInsideABreak) {
    struct Case {
        const char* name;
        std::size_t start, length;
    };
    // The first CR and LF stand at 3 and 4, so a range may not start at 4 or end there, as 1 + 3
    // does. In the wrapping case start + length comes to 1, so a check on the sum alone would let
    // it through.
    const Case cases[] = {
        {"start past the end", 7, 0},
        {"length past the end", 2, 5},
        {"length that wraps around", 2, ~std::size_t{0}},
        {"start between CR and LF", 4, 0},
        {"end between CR and LF", 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStrings strings;
        strings.SetText(u"abc\r\nd\r\n");
        EXPECT_THROW(strings.Replace(c.start, c.length, u"x"), std::out_of_range);
        // The range must be checked before anything is changed, so a refused call leaves the text
        // as it was.
        EXPECT_EQ(strings.Text(), u"abc\r\nd\r\n");
    }
}

TEST(Strings, LineStartsAndTheLineOfAPosition) {
    TStrings strings;
    strings.SetText(u"ab\r\n\r\ncde\r\n");
    const std::size_t starts[] = {0, 4, 6, 11};
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(strings.LineStart(i), starts[i]);
    EXPECT_THROW(strings.LineStart(4), std::out_of_range);
    EXPECT_THROW(strings.LineStart(-1), std::out_of_range);
    const int lineOf[] = {0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 2, 3, 3};
    for (std::size_t at = 0; at < std::size(lineOf); ++at) EXPECT_EQ(strings.LineAt(at), lineOf[at]) << at;
    TStrings empty;
    EXPECT_EQ(empty.LineStart(0), 0u);
    EXPECT_EQ(empty.LineAt(0), 0);
}

// Many edits of every kind one after the other, checked against the text and lines made anew after each.
TEST(Strings, ARunOfRandomEditsKeepsTheLineStartsRight) {
    // The fixed seed makes each run repeat the same edits, so a reported step can be reproduced.
    std::mt19937 random(20240611);
    const std::u16string pieces[] = {u"", u"a", u"bc", u"\r\n", u"\n", u"\r", u"x\ny", u"\r\n\r\n", u"長い行"};
    TStrings strings;
    strings.SetText(u"first\r\nsecond\r\n\r\nfourth\r\n");
    strings.Count();
    for (int step = 0; step < 2000; ++step) {
        const std::u16string_view text = strings.Text();
        std::size_t start = random() % (text.size() + 1);
        std::size_t length = random() % 6;
        length = std::min(length, text.size() - start);
        // Ranges never begin or end inside a break.
        if (start > 0 && start < text.size() && text[start] == u'\n') --start, ++length;
        // With "first\r\n", a start of 6 and length 0 first become 5 and 1; the end then lies on
        // the LF, so the length becomes 2 and the whole break goes.
        if (start + length > 0 && start + length < text.size() && text[start + length] == u'\n') ++length;
        const std::size_t end = start + length;
        const std::u16string& piece = pieces[random() % std::size(pieces)];
        // Built before Replace, while the old text is still there. The piece goes in with its
        // breaks as they are, and SetText on the model makes them CR LF.
        std::u16string expected = std::u16string(text.substr(0, start)) + piece + std::u16string(text.substr(end));
        strings.Replace(start, length, piece);
        TStrings model;
        model.SetText(expected);
        ASSERT_EQ(strings.Text(), model.Text()) << "step " << step;
        ASSERT_NO_FATAL_FAILURE(ExpectSameLines(strings)) << "step " << step;
    }
}
