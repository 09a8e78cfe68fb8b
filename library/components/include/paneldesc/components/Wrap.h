#pragma once
// Bounds arithmetic on 32-bit values: computed in 64 bits and wrapped around, so that no value a description
// gives can overflow.

#include <algorithm>
#include <cstdint>

constexpr std::int32_t Wrap32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// The length from one coordinate to another, never negative and never beyond the 32-bit range.
constexpr std::int32_t Extent32(std::int64_t from, std::int64_t to) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(to - from, 0, INT32_MAX));
}
