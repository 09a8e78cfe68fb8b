#include "paneldesc/numbers/DecimalFast.h"

#include "paneldesc/numbers/DecimalPowers.h"
#include "paneldesc/numbers/PowersOfTen.h"

#include <algorithm>

#ifdef __SIZEOF_INT128__
namespace {

int BitLength128(TUInt128 value) {
    auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) return 128 - __builtin_clzll(high);
    auto low = static_cast<std::uint64_t>(value);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// The rounding changes at the halfway points, the odd multiples of half a unit. Less than half a unit of
// slack reaches one multiple at most: at value itself or the next one above.
bool MayCrossHalfway(TUInt128 value, TUInt128 half, TUInt128 slack) {
    if (slack >= half) return true;
    TUInt128 belowHalf = value & (half - 1);
    if (belowHalf != 0 && slack < half - belowHalf) return false;
    TUInt128 multiple = belowHalf == 0 ? value : value - belowHalf + half;
    return (multiple & half) != 0;
}

// Rounds value * 2^exponent (value > 0) exactly to the format, denormals and zero included, when every number
// from value to value + slack rounds alike; false when they may not or beyond the range.
bool RoundWide(TUInt128 value, std::int64_t exponent, TUInt128 slack, const TBinaryFormat& format, TRounded& rounded) {
    std::int64_t leading = BitLength128(value) - 1 + exponent;
    if (leading > format.MaxExponent) return false;
    std::int64_t quantum = std::max<std::int64_t>(leading, format.MinExponent) - format.Precision + 1;
    std::int64_t drop = quantum - exponent;
    rounded.Exponent = quantum;
    if (drop <= 0) {
        rounded.Significand = static_cast<std::uint64_t>(value) << -drop;
        return slack == 0;
    }
    // Below half a unit of the smallest denormal (2^128 at least): zero.
    if (drop > 128) {
        rounded.Significand = 0;
        return slack <= ~value;
    }
    TUInt128 half = TUInt128(1) << (drop - 1);
    if (slack != 0 && MayCrossHalfway(value, half, slack)) return false;
    std::uint64_t significand = drop == 128 ? 0 : static_cast<std::uint64_t>(value >> drop);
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

// A normal result of a value with its leading bit at 127: the significand is the top Precision bits.
template <const TBinaryFormat& Format>
bool RoundNormal(TUInt128 value, std::int64_t exponent, TUInt128 slack, TRounded& rounded) {
    static_assert(Format.Precision <= 64);
    constexpr int Drop = 128 - Format.Precision;
    constexpr TUInt128 Half = TUInt128(1) << (Drop - 1);
    if (MayCrossHalfway(value, Half, slack)) return false;
    // A value at a halfway point has been left to the exact path: the bit below the significand decides
    // alone, without a branch.
    std::uint64_t roundBit = static_cast<std::uint64_t>(value >> (Drop - 1)) & 1;
    std::uint64_t significand = static_cast<std::uint64_t>(value >> Drop) + roundBit;
    rounded.Exponent = exponent + Drop;
    constexpr std::uint64_t Limit = Format.Precision == 64 ? 0 : std::uint64_t(1) << Format.Precision;
    if (significand == Limit) {
        significand = std::uint64_t(1) << (Format.Precision - 1);
        if (++rounded.Exponent + Format.Precision - 1 > Format.MaxExponent) return false;
    }
    rounded.Significand = significand;
    return true;
}

// The value lies between a bound from below, Mantissa times a power of ten short of its true value, and that
// bound plus a slack of what the power, the product's dropped bits and the dropped digits can be worth.
template <const TBinaryFormat& Format> bool RoundFastTo(const TDecimalHead& head, TRounded& rounded) {
    if (!head.Truncated && head.Exponent >= 0 && head.Exponent <= 19)
        return RoundWide(TUInt128(head.Mantissa) * TenPowers[head.Exponent], 0, 0, Format, rounded);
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
    std::int64_t exponent = power.Exponent + 64 - zeros;
    // Both factors had their leading bit at 63 and 127: the product's is at 127 or 126.
    int shift = static_cast<int>(lower >> 127) ^ 1;
    lower <<= shift;
    slack <<= shift;
    exponent -= shift;
    std::int64_t leading = 127 + exponent;
    if (leading < Format.MinExponent || leading > Format.MaxExponent)
        return RoundWide(lower, exponent, slack, Format, rounded);
    return RoundNormal<Format>(lower, exponent, slack, rounded);
}

} // namespace

bool RoundFast(const TDecimalHead& head, const TBinaryFormat& format, TRounded& rounded) {
    switch (format.Precision) {
    case ExtendedFormat.Precision: return RoundFastTo<ExtendedFormat>(head, rounded);
    case DoubleFormat.Precision: return RoundFastTo<DoubleFormat>(head, rounded);
    case SingleFormat.Precision: return RoundFastTo<SingleFormat>(head, rounded);
    default: return false;
    }
}
#else
bool RoundFast(const TDecimalHead&, const TBinaryFormat&, TRounded&) { return false; }
#endif
