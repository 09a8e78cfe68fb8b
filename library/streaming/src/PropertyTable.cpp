/*
 * Looks up names in an object's property table and follows a dotted path from a root object to the
 * entry it ends at. ResolvePath turns each part before a dot into the next object through
 * ObjectValue and hands what is left to Found, which tries the rows before the extras. A path that
 * leads nowhere gives a result with an Error and neither Row nor Extra, not an exception, so the
 * caller can still pass the value in its stream.
 */
#include "paneldesc/streaming/PropertyTable.h"

#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Unicode.h"

const TPropertyRow* TPropertyTable::Find(std::string_view name) const {
    for (const auto& row : Rows)
        if (SameText(row.Name, name)) return &row;
    return nullptr;
}

const TExtraEntry* TPropertyTable::FindExtra(std::string_view name) const {
    for (const auto& extra : Extras)
        if (SameText(extra.Name, name)) return &extra;
    return nullptr;
}

namespace {

// The object that a property holds: a sub-object, or the described component that a reference designates.
std::optional<TObjectRef> ObjectValue(TObjectRef object, const TPropertyRow& row, TDescribeComponent describe) {
    if (row.Kind == TPropertyKind::SubObject) return std::get<TObjectRef>(row.Get(object.Object));
    if (row.Kind != TPropertyKind::Reference) return std::nullopt;
    TComponent* component = std::get<TComponent*>(row.Get(object.Object));
    if (!component) return TObjectRef{};
    return describe(*component);
}

// The last part, or a whole path whose first parts are no properties, offered to the rows and the extras.
TResolvedPath Found(TObjectRef object, std::string_view name) {
    TResolvedPath result;
    result.Object = object;
    result.Row = object.Table->Find(name);
    if (!result.Row) result.Extra = object.Table->FindExtra(name);
    if (!result.Row && !result.Extra) result.Error = Format(Messages::SUnknownProperty, {name});
    return result;
}

} // namespace

TResolvedPath ResolvePath(TObjectRef root, std::string_view path, TDescribeComponent describe) {
    TObjectRef object = root;
    std::size_t start = 0;
    for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', start)) {
        std::string_view part = path.substr(start, dot - start);
        const TPropertyRow* row = object.Table->Find(part);
        // The path goes on whole, dots included, so that an extra whose own name contains a dot
        // can match.
        if (!row) return Found(object, path);
        std::optional<TObjectRef> next = ObjectValue(object, *row, describe);
        // Two cases end here: a row of a kind that holds no object (nullopt), and a reference that
        // is nil or leads to nothing described (an empty TObjectRef).
        if (!next || !next->Object) return TResolvedPath{object, nullptr, nullptr, Messages::SInvalidPropertyPath};
        object = *next;
        start = dot + 1;
    }
    return Found(object, path.substr(start));
}
