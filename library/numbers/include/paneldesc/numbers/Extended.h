#pragma once
// The 80-bit extended-precision float of a binary description, held portably whatever the host's long double is.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct TExtended {
    // 64-bit significand with an explicit integer bit, as stored.
    std::uint64_t Significand = 0;
    // Bit 15: sign; bits 0-14: the exponent biased by 16383.
    std::uint16_t SignExponent = 0;

    static TExtended FromBytes(const std::uint8_t bytes[10]);
    std::array<std::uint8_t, 10> ToBytes() const;

    // Exact: every double is an extended.
    static TExtended FromDouble(double value);
    // Rounded to nearest, ties to even.
    double ToDouble() const;

    bool Negative() const { return (SignExponent & 0x8000) != 0; }
    int BiasedExponent() const { return SignExponent & 0x7FFF; }
    bool IsNaN() const;
    bool IsInfinite() const;

    friend bool operator==(const TExtended&, const TExtended&) = default;
};

// A little-endian host loads the bytes at once: the binary reader takes every extended value this way.
inline TExtended TExtended::FromBytes(const std::uint8_t bytes[10]) {
    TExtended value;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value.Significand, bytes, 8);
        std::memcpy(&value.SignExponent, bytes + 8, 2);
    } else {
        for (int i = 0; i < 8; ++i) value.Significand |= std::uint64_t(bytes[i]) << (8 * i);
        value.SignExponent = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
    }
    return value;
}
