#pragma once
// MulDiv: a times b divided by c in 64-bit arithmetic, rounded to the nearest integer, halves away from zero.

#include <cstdint>
#include <limits>

// Gives -1 when c is 0 or the result does not fit 32 bits, as the platform's own MulDiv does.
constexpr std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    // |a * b| is at most 2^62, so twice it still fits in 64 unsigned bits.
    const std::uint64_t magnitude =
        product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    const std::uint64_t divisor =
        c < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(c)) : static_cast<std::uint64_t>(c);
    const std::uint64_t quotient = (2 * magnitude + divisor) / (2 * divisor);
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    if (quotient > limit) return -1;
    const auto signedQuotient = static_cast<std::int64_t>(quotient);
    return static_cast<std::int32_t>(negative ? -signedQuotient : signedQuotient);
}
