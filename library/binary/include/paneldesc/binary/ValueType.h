#pragma once
// The 22 value kinds of a binary description, their wire codes and names.

#include <array>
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

inline constexpr std::uint8_t HighestValueCode = 21;

inline constexpr std::array<std::string_view, HighestValueCode + 1> ValueTypeNames = {
    "vaNull",   "vaList",     "vaInt8",  "vaInt16",  "vaInt32",    "vaExtended", "vaString",  "vaIdent",
    "vaFalse",  "vaTrue",     "vaBinary", "vaSet",   "vaLString",  "vaNil",      "vaCollection", "vaSingle",
    "vaCurrency", "vaDate",   "vaWString", "vaInt64", "vaUTF8String", "vaDouble"};

// The signature that begins every binary description.
inline constexpr std::array<std::uint8_t, 4> FilerSignature = {'T', 'P', 'F', '0'};

// Object header flags.
enum TFilerFlag : std::uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

// The deepest nesting of objects, lists, collections and collection items together that a description may have,
// in the binary form and in the text. Each raises the text's indentation by one level, so at this depth every line
// that the text writer lays out still fits the reader's line limit.
inline constexpr int MaxNestingDepth = 1000;
