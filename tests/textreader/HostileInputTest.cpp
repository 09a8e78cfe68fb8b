// Hostile texts: each ends in its clear error or its result, without reading much, allocating much or crashing.
#include "paneldesc/binary/BinaryReader.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/textreader/TextToBinary.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// A source of 1 GiB: a text's head, then one byte repeated, produced as it is read and never held.
class TEndlessSource : public TStream {
public:
    TEndlessSource(std::string head, char filler) : FHead(std::move(head)), FFiller(filler) {}
    std::int64_t Read(void* buffer, std::int64_t count) override {
        auto* out = static_cast<char*>(buffer);
        std::int64_t n = std::min<std::int64_t>(count, Size - FPosition);
        for (std::int64_t i = 0; i < n; ++i, ++FPosition)
            out[i] = FPosition < static_cast<std::int64_t>(FHead.size()) ? FHead[FPosition] : FFiller;
        Consumed += n;
        return n;
    }
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return FPosition; }

    static constexpr std::int64_t Size = std::int64_t(1) << 30;
    std::int64_t Consumed = 0;

private:
    std::string FHead;
    char FFiller;
    std::int64_t FPosition = 0;
};

std::string Convert(std::string_view text) { return ConvertBytes(ConvertTextToBinary, text); }

} // namespace

TEST(HostileInput, AGibibyteLineIsRefusedAtItsStart) {
    struct Case {
        const char* name;
        std::string head;
        char filler;
        const char* message;
    };
    const Case cases[] = {
        {"one long identifier", "", 'x', "1 行で 行が長すぎます"},
        {"a long property line", "object A: TA\n  Caption = '", 'x', "2 行で 行が長すぎます"},
        {"blanks without a line feed", "object A: TA\n", ' ', "2 行で 行が長すぎます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEndlessSource source(c.head, c.filler);
        TMemoryStream target;
        EXPECT_THROW_MSG(ConvertTextToBinary(source, target), EParserError, c.message);
        EXPECT_LT(source.Consumed, 1 << 20);
    }
}

TEST(HostileInput, AMillionJoinedPiecesMakeOneString) {
    std::string text = "object A: TA\n  S = 'a'";
    for (int i = 1; i < 1000000; ++i) text += i % 16 ? " + 'a'" : "\n + 'a'";
    text += "\nend\n";
    std::string binary = Convert(text);
    // vaLString: code 12 and a four-byte length in front of the million letters.
    std::size_t at = binary.find(std::string("\x01S\x0C", 3));
    ASSERT_NE(at, std::string::npos);
    std::uint32_t length;
    std::memcpy(&length, binary.data() + at + 3, 4);
    EXPECT_EQ(length, 1000000u);
}

TEST(HostileInput, TruncatedUtf8AtTheEndOfTheTextAndOfTheWindow) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"truncated at the end of the text", bom + "object \xE4\xBF", "1 行で 識別子が必要です"},
        {"truncated in a string at the end", bom + "object A: TA\n  S = '\xE4\xBF", "2 行で 文字列定数が無効です"},
        // The window ends inside the last character of a line that is one byte too long.
        {"a character across the window's edge", bom + "object A: TA\n  " + std::string(4090, 'x') + "\xE4\xBF\x9D\n",
         "2 行で 行が長すぎます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(Convert(c.text), EParserError, c.message);
    }
    // The same character at the end of the longest line is one identifier character.
    EXPECT_NO_THROW(Convert(bom + "object A: TA\n  " + std::string(4085, 'x') + "\xE4\xBF\x9D=1\nend"));
    EXPECT_NO_THROW(Convert(bom + "object A: TA\n  " + std::string(4087, 'x') + "\xE4\xBF\x9D\n=1\nend"));
}
