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
        text.Append(std::string(10000, 'x'));
    }
    EXPECT_EQ(Content(target), "before");
    EXPECT_EQ(target.Position(), 6);
}

} // namespace
