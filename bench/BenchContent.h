#pragma once
// The content of a generated description, held apart from either form so that the binary description and the
// equivalent JSON text carry exactly the same objects, properties and values.

#include <cstdint>
#include <string>
#include <vector>

enum class TBenchKind : std::uint8_t {
    Integer,
    Ident,
    String,
    Boolean,
    Set,
    Binary,
    Extended,
    Double,
    Single,
    Currency,
    Date,
    List,
    Collection,
};

struct TBenchProperty;

struct TBenchValue {
    TBenchKind Kind = TBenchKind::Integer;
    // Integer; Boolean as 0 or 1; Currency as its count of units of 1/10000.
    std::int64_t Integer = 0;
    // Extended, Double, Single and Date.
    double Float = 0;
    // Identifier, UTF-8 string, or the raw bytes of binary data.
    std::string Text;
    std::vector<std::string> Members;
    std::vector<TBenchValue> Items;
    std::vector<std::vector<TBenchProperty>> CollectionItems;
};

struct TBenchProperty {
    std::string Name;
    TBenchValue Value;
};

struct TBenchObject {
    std::string ClassName;
    std::string Name;
    std::vector<TBenchProperty> Properties;
    std::vector<TBenchObject> Children;
};

// Every name = value entry, those inside collection items included.
std::int64_t CountProperties(const TBenchObject& object);
