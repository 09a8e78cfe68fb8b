/*
 * Asserts the exact class and message of an error, holds the panel text that a Save writes,
 * carries byte strings into and out of memory streams, and pins the ANSI code page for a scope.
 * Bytes travel as std::string with an explicit length, so zero bytes count as content. A
 * conversion runs from LoadStream through the caller's function to StreamBytes, and the test sees
 * nothing but the two strings.
 */
#pragma once
// Helpers shared by the unit tests.

#include "paneldesc/core/AnsiCodePage.h"
#include "paneldesc/core/Stream.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

// Asserts that the statement throws exactly the error class with exactly the message.
#define EXPECT_THROW_MSG(statement, ErrorClass, expectedMessage)                                                       \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
            ADD_FAILURE() << "expected " #ErrorClass " \"" << (expectedMessage) << "\", nothing was thrown";           \
        } catch (const ErrorClass& e) {                                                                                \
            EXPECT_STREQ(typeid(e).name(), typeid(ErrorClass).name()) << "a subclass was thrown: " << e.what();        \
            EXPECT_EQ(std::string(e.what()), std::string(expectedMessage));                                            \
        } catch (const std::exception& e) {                                                                            \
            ADD_FAILURE() << "expected " #ErrorClass ", got " << typeid(e).name() << ": " << e.what();                 \
        }                                                                                                              \
    } while (false)

// The description text of the window's panel in its design state, as a Save writes it.
inline constexpr char DesignPanelText[] = "object Panel1: TPanel\r\n"
                                          "  Left = 144\r\n"
                                          "  Top = 16\r\n"
                                          "  Width = 114\r\n"
                                          "  Height = 89\r\n"
                                          "  Caption = 'Panel1'\r\n"
                                          "  Color = 16744448\r\n"
                                          "  ParentBackground = False\r\n"
                                          "  TabOrder = 2\r\n"
                                          "end\r\n";

// Drops what the stream held before. The rewind at the end matters: after the write the position
// stands behind the bytes, and the first read would meet the end of the stream.
inline void LoadStream(TMemoryStream& stream, std::string_view bytes) {
    stream.Clear();
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
}

// Copies from the start of the memory, whatever the position is, so the target of a conversion
// needs no rewind first.
inline std::string StreamBytes(TMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// The bytes that a conversion from one stream to another makes of the bytes.
template <typename Conversion> std::string ConvertBytes(Conversion convert, std::string_view bytes) {
    TMemoryStream source, target;
    LoadStream(source, bytes);
    convert(source, target);
    return StreamBytes(target);
}

// The count must not be negative, because the cast to std::size_t would turn it into a huge
// reservation. Zero gives an empty string.
inline std::string Repeat(std::string_view piece, int count) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    // The cast keeps the low eight bits: 0x80 becomes one byte, and 300 becomes 0x2C.
    for (int v : values) s += static_cast<char>(v);
    return s;
}

inline const std::string Bom = "\xEF\xBB\xBF";

// Holds the ANSI code page named for the test's scope, then gives it back to the environment's choice.
struct TAnsiCodePagePin {
    // Pins do not nest: the destructor does not bring back a name that an outer pin had set.
    explicit TAnsiCodePagePin(const char* name) { SetAnsiCodePageForTesting(name); }
    ~TAnsiCodePagePin() { SetAnsiCodePageForTesting(""); }
    // A copy would release the code page at its own end while the first pin still stands.
    TAnsiCodePagePin(const TAnsiCodePagePin&) = delete;
    TAnsiCodePagePin& operator=(const TAnsiCodePagePin&) = delete;
};
