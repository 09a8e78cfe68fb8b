/*
 * Converts between double and an 80-bit extended value kept as a 64-bit significand with an
 * explicit integer bit plus a word of sign and 15-bit exponent. Widening is exact for finite
 * values. Narrowing rounds once, to nearest with ties to even, using integers; NaN, infinity and
 * zero leave first because the later steps need a finite, nonzero significand.
 */
#include "paneldesc/numbers/Extended.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {
constexpr std::uint16_t ExponentMask = 0x7FFF;
constexpr std::uint64_t IntegerBit = 0x8000000000000000ull;
// The extended value is Significand * 2^(max(exponent, 1) - ExtendedShift).
constexpr int ExtendedShift = 16383 + 63;
} // namespace

std::array<std::uint8_t, 10> TExtended::ToBytes() const {
    std::array<std::uint8_t, 10> bytes{};
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(Significand >> (8 * i));
    bytes[8] = static_cast<std::uint8_t>(SignExponent);
    bytes[9] = static_cast<std::uint8_t>(SignExponent >> 8);
    return bytes;
}

// The shift discards the integer bit, so only the fraction tells NaN from infinity.
bool TExtended::IsNaN() const { return BiasedExponent() == ExponentMask && (Significand << 1) != 0; }
bool TExtended::IsInfinite() const { return BiasedExponent() == ExponentMask && (Significand << 1) == 0; }

TExtended TExtended::FromDouble(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::uint16_t sign = (bits >> 63) ? 0x8000 : 0;
    int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((1ull << 52) - 1);
    TExtended result;
    if (exponent == 0x7FF) {
        // Bit 62 makes every NaN quiet; a zero fraction leaves the integer bit alone, which is
        // infinity.
        result.Significand = IntegerBit | (fraction << 11) | (fraction ? (1ull << 62) : 0);
        result.SignExponent = sign | ExponentMask;
    } else if (exponent == 0) {
        if (fraction != 0) {
            // Subnormals become normal here: fraction 1 has top 0, giving exponent 15309, and
            // 15309 - 16383 = -1074.
            int top = 63 - __builtin_clzll(fraction);
            result.Significand = fraction << (63 - top);
            result.SignExponent = static_cast<std::uint16_t>(sign | (15309 + top));
        } else {
            result.SignExponent = sign;
        }
    } else {
        result.Significand = IntegerBit | (fraction << 11);
        // Rebiases by 16383 - 1023, so 1.0 goes from 1023 to 16383.
        result.SignExponent = static_cast<std::uint16_t>(sign | (exponent + 15360));
    }
    return result;
}

double TExtended::ToDouble() const {
    double sign = Negative() ? -1.0 : 1.0;
    if (IsNaN()) return std::numeric_limits<double>::quiet_NaN();
    if (IsInfinite()) return sign * std::numeric_limits<double>::infinity();
    // Keeps the sign of zero, and __builtin_clzll is undefined for 0.
    if (Significand == 0) return sign * 0.0;
    std::uint64_t significand = Significand;
    int exponent = (BiasedExponent() == 0 ? 1 : BiasedExponent()) - ExtendedShift;
    int lead = __builtin_clzll(significand);
    significand <<= lead;
    exponent -= lead;
    // The leading bit now stands for 2^(exponent + 63); keep as many bits as a double holds at that scale.
    int leadingPower = exponent + 63;
    // Subnormal results lose one bit per power below -1022: -1074 keeps 1, -1075 keeps 0.
    int keep = leadingPower >= -1022 ? 53 : 53 - (-1022 - leadingPower);
    if (keep <= 0) {
        // Below half the smallest subnormal, or exactly half of it (ties to even give 0).
        bool aboveHalf = keep == 0 && significand > IntegerBit;
        return sign * (aboveHalf ? std::ldexp(1.0, -1074) : 0.0);
    }
    int drop = 64 - keep;
    std::uint64_t mantissa = drop == 0 ? significand : significand >> drop;
    if (drop > 0) {
        std::uint64_t rest = significand & ((1ull << drop) - 1);
        std::uint64_t half = 1ull << (drop - 1);
        if (rest > half || (rest == half && (mantissa & 1))) ++mantissa;
    }
    // A carry to 2^keep is still exact in a double, so ldexp does not round again; past the
    // largest double it gives infinity.
    return sign * std::ldexp(static_cast<double>(mantissa), exponent + drop);
}
