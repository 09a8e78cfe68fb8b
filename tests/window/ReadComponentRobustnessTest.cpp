/*
 * Feeds damaged descriptions to ReadComponent, which must apply them or refuse them with an
 * Exception. Sample gives one well-formed description, and the first two tests cut it at each
 * length or change one byte at a time and pass the result to ApplyAnything. The other two pin the
 * exact error for deep nesting and for lengths larger than the stream.
 */
#include "DescriptionBuilder.h"
#include "PanelFixture.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"

namespace {

using ReadComponentRobustnessTest = PanelFixture;

std::string Sample() {
    return TDescriptionBuilder("Panel1")
        .Int("Left", 144)
        .Str("Caption", u"保存")
        .Set("Anchors", {"akLeft", "akTop"})
        .Ident("Color", "clRed")
        .List("DesignSize", {10, 20})
        .Nil("PopupMenu")
        .End();
}

// Applies the bytes to a fresh panel; refusing them with an Exception is fine, anything else is not.
void ApplyAnything(TForm1& form, const std::string& bytes) {
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    TMemoryStream stream;
    LoadStream(stream, bytes);
    try {
        // Only Exception and its descendants are swallowed; a std::bad_alloc, for one, would reach
        // the test and fail it.
        ReadComponent(stream, *panel);
    } catch (const Exception&) {
    }
    // The panel goes whether it was filled or not, so a name it took does not carry over to the
    // next call.
    delete panel;
}

} // namespace

TEST_F(ReadComponentRobustnessTest, EveryTruncationIsRefusedOrApplied) {
    std::string sample = Sample();
    for (std::size_t length = 0; length < sample.size(); ++length) {
        SCOPED_TRACE(length);
        ApplyAnything(*Form, sample.substr(0, length));
    }
}

TEST_F(ReadComponentRobustnessTest, EverySingleByteChangeIsRefusedOrApplied) {
    std::string sample = Sample();
    const unsigned char replacements[] = {0x00, 0x01, 0x07, 0x0B, 0x0E, 0x12, 0x14, 0x7F, 0xF3, 0xFF};
    // Starts behind the four bytes of the signature TPF0, where a change would just be refused at
    // once.
    for (std::size_t at = 4; at < sample.size(); ++at)
        for (unsigned char replacement : replacements) {
            std::string bytes = sample;
            bytes[at] = static_cast<char>(replacement);
            ApplyAnything(*Form, bytes);
        }
}

TEST_F(ReadComponentRobustnessTest, DeepValueIsRefusedWithoutRecursion) {
    TDescriptionBuilder builder("Panel1");
    TBinaryWriter& writer = builder.Writer();
    writer.WriteShortString("Foo");
    // Each vaList opens a list inside the one before, 100000 levels deep; a reader that called
    // itself for each level could run out of stack.
    for (int i = 0; i < 100000; ++i) writer.WriteValueType(TValueType::vaList);
    TMemoryStream stream;
    LoadStream(stream, writer.Bytes());
    TPanel* panel = Form->Panel1;
    EXPECT_THROW_MSG(ReadComponent(stream, *panel), EReadError,
                     Format(Messages::SPropertyException, {"Panel1", ".", "Foo", Messages::SNestingTooDeep}));
}

TEST_F(ReadComponentRobustnessTest, DeclaredLengthsBeyondTheBytes) {
    struct Case {
        const char* name;
        std::string value;
        const char* path;
    };
    // Each value is a kind byte, a four-byte length and only three bytes of content, 8 bytes in
    // all. The length ff ff ff 7f is 2147483647 in little-endian order. Foo is no property, yet
    // the error is about the value, not the unknown name.
    const Case cases[] = {
        {"string",
         std::string("\x14\xff\xff\xff\x7f"
                     "abc",
                     8),
         "Caption"},
        {"wide string",
         std::string("\x12\xff\xff\xff\x7f"
                     "abc",
                     8),
         "Caption"},
        {"skipped binary",
         std::string("\x0a\xff\xff\xff\xff"
                     "abc",
                     8),
         "Foo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDescriptionBuilder builder("Panel1");
        builder.Writer().WriteShortString(c.path);
        builder.Writer().WriteBytes(c.value.data(), c.value.size());
        TMemoryStream stream;
        LoadStream(stream, builder.Writer().Bytes());
        EXPECT_THROW_MSG(ReadComponent(stream, *Form->Panel1), EReadError,
                         Format(Messages::SPropertyException, {"Panel1", ".", c.path, Messages::SReadError}));
    }
}
