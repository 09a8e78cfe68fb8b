#pragma once
// MulDiv: a times b divided by c, rounded to the nearest integer, halves away from zero.

#include <cstdint>

constexpr std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return -1;
    std::int64_t product = std::int64_t(a) * b;
    bool negative = (product < 0) != (c < 0);
    std::int64_t magnitude = product < 0 ? -product : product;
    std::int64_t divisor = c < 0 ? -std::int64_t(c) : c;
    std::int64_t quotient = (magnitude + divisor / 2) / divisor;
    return static_cast<std::int32_t>(negative ? -quotient : quotient);
}
