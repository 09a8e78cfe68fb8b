#pragma once
// Powers of ten as 128-bit binary approximations from below, for the fast decimal-to-binary conversion.

#include <cstdint>

// floor(10^(PowerRowStep * i) * 2^-Exponent), normalized to [2^127, 2^128): High holds the upper 64 bits.
struct TPowerRow {
    std::uint64_t High;
    std::uint64_t Low;
    std::int32_t Exponent;
};

inline constexpr int PowerRowStep = 28;
inline constexpr int PowerRowFirst = -178;
inline constexpr int PowerRowCount = 355;
extern const TPowerRow PowerRows[PowerRowCount];

// The powers of the exponents that double and single numbers reach, one row each: no row needs a factor of five.
inline constexpr int NearPowerFirst = -350;
inline constexpr int NearPowerCount = 701;
extern const TPowerRow NearPowerRows[NearPowerCount];

// The decimal exponents that PowerOfTenBelow covers.
inline constexpr int PowerMinExponent = PowerRowFirst * PowerRowStep;
inline constexpr int PowerMaxExponent = (PowerRowFirst + PowerRowCount) * PowerRowStep - 1;

#ifdef __SIZEOF_INT128__
using TUInt128 = unsigned __int128;

// 10^exponent = (Significand + d) * 2^Exponent with 0 <= d < 3 and Significand in [2^127, 2^128).
struct TPowerOfTen {
    TUInt128 Significand;
    std::int64_t Exponent;
};

// 5^0 to 5^27: all below 2^63.
inline constexpr std::uint64_t PowersOfFive[PowerRowStep] = {
    1ull,
    5ull,
    25ull,
    125ull,
    625ull,
    3125ull,
    15625ull,
    78125ull,
    390625ull,
    1953125ull,
    9765625ull,
    48828125ull,
    244140625ull,
    1220703125ull,
    6103515625ull,
    30517578125ull,
    152587890625ull,
    762939453125ull,
    3814697265625ull,
    19073486328125ull,
    95367431640625ull,
    476837158203125ull,
    2384185791015625ull,
    11920928955078125ull,
    59604644775390625ull,
    298023223876953125ull,
    1490116119384765625ull,
    7450580596923828125ull,
};

// 10^(28 i + j) = 10^(28 i) * 5^j * 2^j. The row is short of its power by less than one unit, which 5^j (below
// 2^63) makes less than 2^63 units of the product; the product keeps its upper 128 bits, dropping 63 bits at
// least, so the total shortfall stays below 2 + 1 units.
inline TPowerOfTen PowerOfTenBelow(int exponent) {
    auto near = static_cast<unsigned>(exponent - NearPowerFirst);
    if (near < static_cast<unsigned>(NearPowerCount)) {
        const TPowerRow& row = NearPowerRows[near];
        return {(TUInt128(row.High) << 64) | row.Low, row.Exponent};
    }
    int offset = exponent - PowerMinExponent;
    const TPowerRow& row = PowerRows[offset / PowerRowStep];
    int rest = offset % PowerRowStep;
    TUInt128 significand = (TUInt128(row.High) << 64) | row.Low;
    if (rest == 0) return {significand, row.Exponent};
    std::uint64_t five = PowersOfFive[rest];
    TUInt128 low = TUInt128(row.Low) * five;
    TUInt128 high = TUInt128(row.High) * five + (low >> 64);
    // high:low64 is the 192-bit product; normalize its top to bit 127.
    int top = 64 - __builtin_clzll(static_cast<std::uint64_t>(high >> 64));
    int shift = 64 - top;
    TUInt128 upper = (high << shift) | (shift == 0 ? 0 : static_cast<std::uint64_t>(low) >> (64 - shift));
    return {upper, std::int64_t(row.Exponent) + rest + 64 - shift};
}
#endif
