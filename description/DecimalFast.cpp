#include "DecimalFast.h"

#include "DecimalPowers.h"

#include <algorithm>

#ifdef __SIZEOF_INT128__
namespace {

constexpr std::uint64_t PowersOfTen[20] = {
    1ull,
    10ull,
    100ull,
    1000ull,
    10000ull,
    100000ull,
    1000000ull,
    10000000ull,
    100000000ull,
    1000000000ull,
    10000000000ull,
    100000000000ull,
    1000000000000ull,
    10000000000000ull,
    100000000000000ull,
    1000000000000000ull,
    10000000000000000ull,
    100000000000000000ull,
    1000000000000000000ull,
    10000000000000000000ull,
};

int BitLength128(TUInt128 value) {
    auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) return 128 - __builtin_clzll(high);
    auto low = static_cast<std::uint64_t>(value);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// Rounds value * 2^exponent (value > 0) exactly to the format, denormals and zero included; false beyond its
// range.
bool RoundWide(TUInt128 value, std::int64_t exponent, const TBinaryFormat& format, TRounded& rounded) {
    int length = BitLength128(value);
    std::int64_t leading = length - 1 + exponent;
    if (leading > format.MaxExponent) return false;
    std::int64_t quantum = std::max<std::int64_t>(leading, format.MinExponent) - format.Precision + 1;
    std::int64_t drop = quantum - exponent;
    rounded.Exponent = quantum;
    if (drop <= 0) {
        rounded.Significand = static_cast<std::uint64_t>(value) << -drop;
        return true;
    }
    // Below half a unit of the smallest denormal: zero.
    if (drop > length) {
        rounded.Significand = 0;
        return true;
    }
    std::uint64_t significand = drop == 128 ? 0 : static_cast<std::uint64_t>(value >> drop);
    TUInt128 half = TUInt128(1) << (drop - 1);
    TUInt128 rest = value & (half | (half - 1));
    if (rest > half || (rest == half && (significand & 1) != 0)) {
        std::uint64_t limit = format.Precision == 64 ? 0 : std::uint64_t(1) << format.Precision;
        if (++significand == limit) {
            significand = std::uint64_t(1) << (format.Precision - 1);
            if (++rounded.Exponent + format.Precision - 1 > format.MaxExponent) return false;
        }
    }
    rounded.Significand = significand;
    return true;
}

} // namespace

// The value lies between a bound from below, Mantissa times a power of ten short of its true value, and a bound
// from above that adds what the power, the product's dropped bits and the dropped digits can be worth. Rounding
// is monotonic, so when both bounds round alike the value rounds so too.
bool RoundFast(const TDecimalHead& head, const TBinaryFormat& format, TRounded& rounded) {
    if (!head.Truncated && head.Exponent >= 0 && head.Exponent <= 19)
        return RoundWide(TUInt128(head.Mantissa) * PowersOfTen[head.Exponent], 0, format, rounded);
    if (head.Exponent < PowerMinExponent || head.Exponent > PowerMaxExponent) return false;
    TPowerOfTen power = PowerOfTenBelow(static_cast<int>(head.Exponent));
    int zeros = __builtin_clzll(head.Mantissa);
    std::uint64_t mantissa = head.Mantissa << zeros;
    TUInt128 low = TUInt128(mantissa) * static_cast<std::uint64_t>(power.Significand);
    TUInt128 lower = TUInt128(mantissa) * static_cast<std::uint64_t>(power.Significand >> 64) + (low >> 64);
    // Below 3 units from the power, 1 from the dropped low half; a dropped digit adds less than one Mantissa
    // unit, power.Significand * 2^(zeros - 64) of these.
    TUInt128 slack = 4;
    if (head.Truncated) slack += (power.Significand >> (64 - zeros)) + 4;
    if (lower > ~slack) return false;
    std::int64_t exponent = power.Exponent + 64 - zeros;
    TRounded upper;
    if (!RoundWide(lower, exponent, format, rounded) || !RoundWide(lower + slack, exponent, format, upper)) return false;
    return rounded == upper;
}
#else
bool RoundFast(const TDecimalHead&, const TBinaryFormat&, TRounded&) { return false; }
#endif
