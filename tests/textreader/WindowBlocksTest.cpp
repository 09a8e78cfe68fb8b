// The window's classes as each level's kernels make them, held against each byte's class one byte at a time, and
// the line feeds the tokenizer gives a token from them.
#include "paneldesc/textreader/WindowBlocks.h"
#include "TestSupport.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/core/VectorLevel.h"
#include "paneldesc/textreader/TextTokenizer.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

class WindowBlocks : public ::testing::Test {
protected:
    void TearDown() override { SetVectorLevel(FBefore); }

    static std::vector<TVectorLevel> Levels() { return RunnableVectorLevels(); }

private:
    TVectorLevel FBefore = ActiveVectorLevel();
};

bool IsBlank(unsigned char c) { return c >= 1 && c <= 32; }
bool IsIdentifierByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Every byte value, shifted by the round, in the first four blocks, and random bytes behind them.
std::vector<char> MixedWindow(std::mt19937& random, int round) {
    std::vector<char> window(64 * TWindowMasks::Blocks);
    for (std::size_t i = 0; i < window.size(); ++i)
        window[i] = static_cast<char>(i < 256 ? (i + static_cast<std::size_t>(round)) & 0xFF : random() & 0xFF);
    return window;
}

TEST_F(WindowBlocks, EachLevelClassifiesEveryByteAsItsClassSays) {
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        const std::vector<char> window = MixedWindow(random, round);
        for (TVectorLevel level : Levels()) {
            SCOPED_TRACE(std::string(VectorLevelName(level)) + " round " + std::to_string(round));
            const TWindowKernels kernels = WindowKernelsFor(level);
            TWindowMasks masks;
            // A part only, as a refill classifies what it reads: the blocks around it stay as they were.
            const std::size_t first = static_cast<std::size_t>(round % 3),
                              end = TWindowMasks::Blocks - static_cast<std::size_t>(round % 5);
            kernels.Classify(window.data(), first, end, masks);
            for (std::size_t i = 0; i < window.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(window[i]);
                const bool inside = i >= 64 * first && i < 64 * end;
                auto bit = [&](const std::uint64_t* mask) { return (mask[i / 64] >> (i % 64) & 1) != 0; };
                ASSERT_EQ(bit(masks.NotBlank), inside && !IsBlank(c)) << "byte " << int(c) << " at " << i;
                ASSERT_EQ(bit(masks.NotIdentifier), inside && !IsIdentifierByte(c)) << "byte " << int(c) << " at " << i;
                ASSERT_EQ(bit(masks.LineFeed), inside && c == '\n') << "byte " << int(c) << " at " << i;
                ASSERT_EQ(bit(masks.Zero), inside && c == 0) << "byte " << int(c) << " at " << i;
            }
            for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                                      std::size_t{1000}, std::size_t{4095}, std::size_t{4096}}) {
                std::int64_t expected = 0;
                for (std::size_t i = 64 * first; i < std::min(count, 64 * end); ++i) expected += window[i] == '\n';
                EXPECT_EQ(kernels.CountBelow(masks.LineFeed, count), expected) << count;
            }
        }
    }
}

TEST_F(WindowBlocks, BitsAreFoundFromAnyByteOn) {
    for (std::size_t at : {std::size_t{0}, std::size_t{7}, std::size_t{56}, std::size_t{57}, std::size_t{63},
                           std::size_t{64}, std::size_t{127}, std::size_t{200}, std::size_t{4095}}) {
        TWindowMasks masks;
        masks.NotBlank[at / 64] |= std::uint64_t{1} << (at % 64);
        for (std::size_t from = at > 130 ? at - 130 : 0; from <= at; ++from)
            ASSERT_EQ(NextMaskBit(masks.NotBlank, from), at) << from;
    }
}

// The line of each token and of each error from the counted line feeds, whatever the level, held against the text's
// own count: lines that the window cuts, carriage returns, long blank runs, and a text that a byte 0 ends.
TEST_F(WindowBlocks, TokensKeepTheirLinesAtEveryLevel) {
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        std::string text;
        std::vector<std::int64_t> lines;
        std::int64_t line = 1;
        while (text.size() < 20000) {
            const int blanks = static_cast<int>(random() % 3 == 0 ? random() % 3000 : random() % 4);
            for (int k = 0; k < blanks; ++k) {
                const char c = "  \t\n\r\x01"[random() % 6];
                text += c;
                line += c == '\n';
            }
            text += ' ';
            text += "name" + std::to_string(random() % 1000);
            lines.push_back(line);
        }
        const bool zeroEnds = round % 4 == 3;
        if (zeroEnds) {
            text.resize(text.size() - random() % 5000);
            text += std::string(1, '\0') + "after";
        }
        for (TVectorLevel level : Levels()) {
            SCOPED_TRACE(std::string(VectorLevelName(SetVectorLevel(level))) + " round " + std::to_string(round));
            TMemoryStream source;
            LoadStream(source, text);
            TTextTokenizer tokens(source);
            std::size_t count = 0;
            for (; tokens.Kind() != TTokenKind::tkEndOfText; tokens.Next(), ++count) {
                ASSERT_LT(count, lines.size());
                ASSERT_EQ(tokens.Line(), lines[count]) << count;
            }
            if (!zeroEnds) {
                EXPECT_EQ(count, lines.size());
            }
        }
    }
}

} // namespace
