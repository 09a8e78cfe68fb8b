/*
 * Runs a growable text buffer in its own memory and in place in a stream, then checks the byte
 * scans and copies that classify text. A buffer in place starts at the stream's position, and its
 * text becomes stream content only if Settle is called before the buffer dies. The byte tests
 * compare each result with a plain rule on the byte's value.
 */
#include "paneldesc/textwriter/TextBuffer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Content(TMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

TEST(TextBuffer, GrowsAndKeepsItsText) {
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "own memory");
        TMemoryStream target;
        // The pieces add up to 10*2 + 90*3 + 900*4 = 3890 bytes, against the 4 passed here.
        TTextBuffer text(4, inPlace ? &target : nullptr);
        std::string expected;
        for (int i = 0; i < 1000; ++i) {
            std::string piece = std::to_string(i) + ",";
            text.Append(piece);
            expected += piece;
        }
        EXPECT_EQ(std::string(text.Data(), text.Size()), expected);
        EXPECT_EQ(text.InPlace(), inPlace);
    }
}

TEST(TextBuffer, SettledTextStaysBehindTheTargetContent) {
    TMemoryStream target;
    LoadStream(target, "before");
    target.SetPosition(6);
    {
        TTextBuffer text(2, &target);
        text.Append("text");
        text.Prepend("<");
        // Prepend goes before the buffer's own text, not before the stream's, so the position ends
        // at 6 + 5 = 11.
        text.Settle();
    }
    EXPECT_EQ(Content(target), "before<text");
    EXPECT_EQ(target.Position(), 11);
}

TEST(TextBuffer, UnsettledTextLeavesTheTargetAsItWas) {
    TMemoryStream target;
    LoadStream(target, "before");
    target.SetPosition(6);
    {
        TTextBuffer text(2, &target);
        // No Settle follows, so the destructor must restore both size and position.
        text.Append(std::string(10000, 'x'));
    }
    EXPECT_EQ(Content(target), "before");
    EXPECT_EQ(target.Position(), 6);
}

} // namespace

TEST(TextBuffer, ControlAndHighBytesAreFoundAtEveryPlaceOfEveryLength) {
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int value = 0; value < 256; ++value) {
                std::string bytes(length, 'a');
                bytes[at] = static_cast<char>(value);
                const bool control = value < 32 || value == 127;
                ASSERT_EQ(HasControlByte(bytes.data(), bytes.size()), control)
                    << "byte " << value << " at " << at << " of " << length;
                std::string copy(bytes.size(), '\0');
                // PutBytes gathers its findings here, so it must start at zero: 10 and 200 both
                // leave a high bit, 'a' does not.
                std::uint64_t bits = 0;
                PutBytes(copy.data(), bytes.data(), bytes.size(), bits);
                ASSERT_EQ(HasHighBit(bits), control || value >= 128)
                    << "copied byte " << value << " at " << at << " of " << length;
                // The padded copy, with control characters and high bytes in the slack that it must not heed.
                const std::string padded = bytes + std::string(NameReadSlack, at % 2 ? '\n' : '\xFF');
                for (bool vectors : {false, true}) {
                    std::string stored(bytes.size() + NameReadSlack, '\0');
                    ASSERT_EQ(PutPaddedName(stored.data(), padded.data(), bytes.size(), vectors),
                              !control && value < 128)
                        << "padded byte " << value << " at " << at << " of " << length << ", vectors " << vectors;
                    // The bytes must arrive even when the call returned false; what lands in the
                    // slack is not compared.
                    ASSERT_EQ(stored.substr(0, bytes.size()), bytes);
                }
            }
        }
        // As a signed char 0xFF is negative, yet must not count as below 32; length 0 is covered
        // only here.
        EXPECT_FALSE(HasControlByte(std::string(length, '\xFF').data(), length));
        EXPECT_FALSE(HasControlByte(std::string(length, ' ').data(), length));
    }
}
