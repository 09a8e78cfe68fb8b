/*
 * Returns the name itself if it is free, otherwise the first free one of name_1, name_2 and so on.
 */
#include "paneldesc/components/UniqueName.h"

#include "paneldesc/core/Messages.h"

#include <cstdint>

std::string UniqueName(const std::string& name, const std::function<bool(const std::string&)>& taken) {
    std::string unique = name;
    for (std::int64_t counter = 1; taken(unique); ++counter) unique = Format("%s_%d", {name, counter});
    return unique;
}
