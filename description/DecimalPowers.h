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

TPowerOfTen PowerOfTenBelow(int exponent);
#endif
