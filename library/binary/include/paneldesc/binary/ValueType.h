#pragma once
// The 22 value kinds of a binary description and their wire codes; the words of the fixed kinds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class TValueType : std::uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// The kinds whose payload is one small integer: a collection item's index and a child position take no other.
constexpr bool IsSmallIntegerKind(TValueType kind) {
    return kind == TValueType::vaInt8 || kind == TValueType::vaInt16 || kind == TValueType::vaInt32;
}

constexpr bool IsIntegerKind(TValueType kind) { return IsSmallIntegerKind(kind) || kind == TValueType::vaInt64; }

// The four kinds without payload that the text spells as a word.
struct TFixedWord {
    TValueType Kind;
    std::string_view Word;
};

inline constexpr std::array<TFixedWord, 4> FixedWords = {{
    {TValueType::vaFalse, "False"},
    {TValueType::vaTrue, "True"},
    {TValueType::vaNil, "nil"},
    {TValueType::vaNull, "Null"},
}};

inline constexpr std::size_t MaxFixedWordLength = [] {
    std::size_t length = 0;
    for (const TFixedWord& fixed : FixedWords) length = fixed.Word.size() > length ? fixed.Word.size() : length;
    return length;
}();

// The word of a fixed kind; empty for any other kind.
constexpr std::string_view FixedWordOf(TValueType kind) {
    for (const TFixedWord& fixed : FixedWords)
        if (fixed.Kind == kind) return fixed.Word;
    return {};
}

// The kind an identifier is written as: the fixed kind whose word it is, ASCII case ignored, else vaIdent.
// Setting a byte's 0x20 bit gives a lower-case letter only for that letter in either case.
constexpr TValueType KindOfIdentifier(std::string_view ident) {
    // Most identifiers are longer than any of the words, and are told at once.
    if (ident.size() > MaxFixedWordLength) return TValueType::vaIdent;
    for (const TFixedWord& fixed : FixedWords) {
        if (ident.size() != fixed.Word.size()) continue;
        std::size_t i = 0;
        while (i < ident.size() && (ident[i] | 0x20) == (fixed.Word[i] | 0x20)) ++i;
        if (i == ident.size()) return fixed.Kind;
    }
    return TValueType::vaIdent;
}

// The signature that begins every binary description.
inline constexpr std::array<std::uint8_t, 4> FilerSignature = {'T', 'P', 'F', '0'};

// Object header flags.
enum TFilerFlag : std::uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

// The deepest nesting of objects, lists, collections and collection items together that a description may have,
// in the binary form and in the text. Each raises the text's indentation by one level, so at this depth every line
// that the text writer lays out still fits the reader's line limit.
inline constexpr int MaxNestingDepth = 1000;
