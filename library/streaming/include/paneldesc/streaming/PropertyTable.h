#pragma once
// The declarative property tables: one row per property {name, kind, type, default, stored rule, get, set},
// walked in order by the writer and looked up by name by the reader; and the one function that resolves a path.

#include "paneldesc/streaming/NameTables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

class TComponent;

enum class TPropertyKind : std::uint8_t { Integer, Enumeration, Set, String, SubObject, Reference, Event };

// The names of an enumeration or a set, or the name table of an integer type with names.
struct TPropertyType {
    std::string_view Name;
    std::span<const std::string_view> Names;
    std::span<const TIdentMapEntry> (*Idents)() = nullptr;
};

struct TPropertyTable;

// An object together with the table that describes it; a null Object is an empty reference.
struct TObjectRef {
    const TPropertyTable* Table = nullptr;
    void* Object = nullptr;
};

// Integer, enumeration (position), set (bit mask) and event (1 when a handler is set) values are numbers.
using TPropertyValue = std::variant<std::int64_t, std::u16string, TComponent*, TObjectRef>;

struct TPropertyRow {
    std::string_view Name;
    TPropertyKind Kind;
    const TPropertyType* Type = nullptr;
    // Numbers only; none means the property is written whenever it is stored. A string's default is empty.
    std::optional<std::int64_t> Default;
    // None means always stored.
    bool (*Stored)(void* object) = nullptr;
    TPropertyValue (*Get)(void* object) = nullptr;
    // None for a sub-object, which is reached through Get.
    void (*Set)(void* object, const TPropertyValue& value) = nullptr;
};

// The entries that an object writes and reads besides its properties.
enum class TExtraKind : std::uint8_t { Boolean, Integer, IntegerPair };

struct TExtraEntry {
    std::string_view Name;
    TExtraKind Kind;
    bool (*ShouldWrite)(void* object);
    // A Boolean or an integer is the first of the pair.
    std::array<std::int32_t, 2> (*Get)(void* object);
    void (*Set)(void* object, std::array<std::int32_t, 2> value);
};

struct TPropertyTable {
    std::string_view ClassName;
    std::span<const TPropertyRow> Rows;
    std::span<const TExtraEntry> Extras;

    // ASCII case ignored.
    const TPropertyRow* Find(std::string_view name) const;
    const TExtraEntry* FindExtra(std::string_view name) const;
};

// Where a path leads: the object reached and, for its last part, the property row or the extra entry.
struct TResolvedPath {
    TObjectRef Object;
    const TPropertyRow* Row = nullptr;
    const TExtraEntry* Extra = nullptr;
    // When neither was found: the message of the failure.
    std::string Error;
};

// The table and object that describe a component, for the components that references designate.
using TDescribeComponent = TObjectRef (*)(TComponent& component);

// Follows a dotted path from the object through sub-objects and the components that references designate, each
// described by describe. Never throws; a path that leads nowhere carries its message.
TResolvedPath ResolvePath(TObjectRef root, std::string_view path, TDescribeComponent describe);
