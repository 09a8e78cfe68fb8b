#include "BenchContent.h"

namespace {

std::int64_t CountProperties(const std::vector<TBenchProperty>& properties);

std::int64_t CountInValue(const TBenchValue& value) {
    std::int64_t count = 0;
    for (const auto& item : value.Items) count += CountInValue(item);
    for (const auto& item : value.CollectionItems) count += CountProperties(item);
    return count;
}

std::int64_t CountProperties(const std::vector<TBenchProperty>& properties) {
    std::int64_t count = static_cast<std::int64_t>(properties.size());
    for (const auto& property : properties) count += CountInValue(property.Value);
    return count;
}

} // namespace

std::int64_t CountProperties(const TBenchObject& object) {
    std::int64_t count = CountProperties(object.Properties);
    for (const auto& child : object.Children) count += CountProperties(child);
    return count;
}
