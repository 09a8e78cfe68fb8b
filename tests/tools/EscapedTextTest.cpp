/*
 * Pins how EscapedText treats a message: control characters and bytes that are not well-formed
 * UTF-8 become backslash escapes, a backslash is doubled, and other text is kept byte for byte.
 */
#include "EscapedText.h"

#include "paneldesc/core/Errors.h"

#include <gtest/gtest.h>
#include <string>

using namespace std::string_literals;

TEST(EscapedText, ControlCharactersNulAndDelAreEscaped) {
    EXPECT_EQ(EscapedText("a\nb\rc\td"), "a\\nb\\rc\\td");
    EXPECT_EQ(EscapedText("Panel\x1b[31m"), "Panel\\x1b[31m");
    // The s suffix keeps the NUL inside the string; a plain literal would end at it.
    EXPECT_EQ(EscapedText("A\0B"s), "A\\x00B");
    EXPECT_EQ(EscapedText("\x7f\x01\x1f"), "\\x7f\\x01\\x1f");
    // The C1 controls, U+0080 and U+009B (the one-byte control sequence introducer).
    EXPECT_EQ(EscapedText("x\xc2\x80y\xc2\x9b"), "x\\xc2\\x80y\\xc2\\x9b");
}

TEST(EscapedText, IllFormedBytesAreEscapedOneByOne) {
    EXPECT_EQ(EscapedText("\xff"), "\\xff");
    EXPECT_EQ(EscapedText("\xe3\x81"), "\\xe3\\x81");          // cut short
    EXPECT_EQ(EscapedText("\xc0\xaf"), "\\xc0\\xaf");          // overlong
    EXPECT_EQ(EscapedText("\xed\xa0\x80"), "\\xed\\xa0\\x80"); // a surrogate
    // These four bytes would encode U+110000, one past the last code point.
    EXPECT_EQ(EscapedText("\xf4\x90\x80\x80"), "\\xf4\\x90\\x80\\x80");
    // Written as two literals because the letter a would count as another hex digit of the escape.
    EXPECT_EQ(EscapedText("\x80"
                          "a"),
              "\\x80a");
}

TEST(EscapedText, PrintableTextIsKeptAndBackslashesDoubled) {
    const std::string message = "EReadError: Panel1.Left の読み取り中のエラー : プロパティ値が無効です";
    EXPECT_EQ(EscapedText(message), message);
    EXPECT_EQ(EscapedText("\xc2\xa0\xf0\x9f\x98\x80"), "\xc2\xa0\xf0\x9f\x98\x80");
    // Doubling keeps a typed backslash and n apart from an escaped line break.
    EXPECT_EQ(EscapedText("a\\nb"), "a\\\\nb");
    EXPECT_EQ(EscapedText(""), "");
}

TEST(EscapedText, AMessageIsEscapedWholePastANul) {
    const EReadError error("Panel1.L\0x\x1b[2J の読み取り中のエラー : 22"s);
    EXPECT_EQ(EscapedText(error.Message()), "Panel1.L\\x00x\\x1b[2J の読み取り中のエラー : 22");
}
