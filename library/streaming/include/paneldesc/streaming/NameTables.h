#pragma once
// The name tables of the integer types with names: TColor, TCursor and TFontCharset.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

struct TIdentMapEntry {
    std::int32_t Value;
    std::string_view Name;
};

std::span<const TIdentMapEntry> ColorNames();
std::span<const TIdentMapEntry> CursorNames();
std::span<const TIdentMapEntry> CharsetNames();

// The name of the first row with that value, or none.
std::optional<std::string_view> IntToIdent(std::span<const TIdentMapEntry> table, std::int32_t value);
// The value of the first row whose name equals the given one, ASCII case ignored, or none.
std::optional<std::int32_t> IdentToInt(std::span<const TIdentMapEntry> table, std::string_view name);
