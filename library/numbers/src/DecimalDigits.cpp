#include "paneldesc/numbers/DecimalDigits.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>

namespace {
constexpr std::uint32_t LimbBase = 1000000000;
constexpr int LimbDigits = 9;
// 5^13 and 2^29 are the largest powers whose product with a limb and a carry stays within 64 bits.
constexpr std::uint32_t FivePower13 = 1220703125;
constexpr int TwoStep = 29;
constexpr int FiveStep = 13;

// A natural number in base 10^9, least significant limb first, wide enough for 5^16500 * 2^64.
class TBigDecimal {
public:
    static constexpr std::size_t MaxLimbs = 1300;

    explicit TBigDecimal(std::uint64_t value) {
        do {
            FLimbs[FCount++] = static_cast<std::uint32_t>(value % LimbBase);
            value /= LimbBase;
        } while (value != 0);
    }

    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < FCount; ++i) {
            std::uint64_t product = std::uint64_t(FLimbs[i]) * factor + carry;
            FLimbs[i] = static_cast<std::uint32_t>(product % LimbBase);
            carry = product / LimbBase;
        }
        while (carry != 0) {
            assert(FCount < MaxLimbs);
            FLimbs[FCount++] = static_cast<std::uint32_t>(carry % LimbBase);
            carry /= LimbBase;
        }
    }

    void MultiplyByPowerOfTwo(int power) {
        for (; power >= TwoStep; power -= TwoStep) Multiply(std::uint32_t(1) << TwoStep);
        if (power > 0) Multiply(std::uint32_t(1) << power);
    }

    void MultiplyByPowerOfFive(int power) {
        for (; power >= FiveStep; power -= FiveStep) Multiply(FivePower13);
        std::uint32_t factor = 1;
        for (; power > 0; --power) factor *= 5;
        if (factor > 1) Multiply(factor);
    }

    // Fills the leading digits; returns the number of digits of the whole number.
    int LeadingDigits(TDecimalDigits& out) const {
        char top[LimbDigits];
        int topCount = 0;
        for (std::uint32_t limb = FLimbs[FCount - 1]; limb != 0; limb /= 10) top[topCount++] = char(limb % 10);
        for (int i = topCount - 1; i >= 0 && out.Count < TDecimalDigits::Capacity; --i)
            out.Digits[out.Count++] = static_cast<std::uint8_t>(top[i]);
        for (std::size_t limb = FCount - 1; limb-- > 0 && out.Count < TDecimalDigits::Capacity;) {
            std::uint32_t value = FLimbs[limb];
            std::uint8_t digits[LimbDigits];
            for (int i = LimbDigits - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<std::uint8_t>(value % 10);
            for (int i = 0; i < LimbDigits && out.Count < TDecimalDigits::Capacity; ++i)
                out.Digits[out.Count++] = digits[i];
        }
        return topCount + LimbDigits * static_cast<int>(FCount - 1);
    }

private:
    std::uint32_t FLimbs[MaxLimbs];
    std::size_t FCount = 0;
};

constexpr std::uint64_t PowersOfFive[] = {1,
                                          5,
                                          25,
                                          125,
                                          625,
                                          3125,
                                          15625,
                                          78125,
                                          390625,
                                          1953125,
                                          9765625,
                                          48828125,
                                          244140625,
                                          1220703125,
                                          6103515625,
                                          30517578125,
                                          152587890625,
                                          762939453125,
                                          3814697265625,
                                          19073486328125,
                                          95367431640625,
                                          476837158203125,
                                          2384185791015625,
                                          11920928955078125,
                                          59604644775390625,
                                          298023223876953125,
                                          1490116119384765625,
                                          7450580596923828125};
constexpr int MaxFivePower = sizeof PowersOfFive / sizeof PowersOfFive[0] - 1;

// The number of decimal digits of value, 0 for 0.
int DigitCount(std::uint64_t value) {
    int count = 0;
    for (; value >= 10000; value /= 10000) count += 4;
    return value == 0 ? count : count + 1 + (value >= 10) + (value >= 100) + (value >= 1000);
}

// The digit values 0 to 99 as pairs.
constexpr auto DigitPairValues = [] {
    std::array<std::uint8_t, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<std::uint8_t>(i / 10);
        pairs[2 * i + 1] = static_cast<std::uint8_t>(i % 10);
    }
    return pairs;
}();

// The four digits of a value below 10000.
inline void PutFourDigits(std::uint8_t* digits, std::uint32_t value) {
    std::memcpy(digits, &DigitPairValues[2 * (value / 100)], 2);
    std::memcpy(digits + 2, &DigitPairValues[2 * (value % 100)], 2);
}

// The 20 digits of value, leading zeros included, in five independent groups of four.
void PutTwentyDigits(std::uint8_t* digits, std::uint64_t value) {
    constexpr std::uint64_t TenTo8 = 100000000;
    const auto top = static_cast<std::uint32_t>(value / (TenTo8 * TenTo8));
    const std::uint64_t rest = value % (TenTo8 * TenTo8);
    const auto middle = static_cast<std::uint32_t>(rest / TenTo8);
    const auto low = static_cast<std::uint32_t>(rest % TenTo8);
    PutFourDigits(digits, top);
    PutFourDigits(digits + 4, middle / 10000);
    PutFourDigits(digits + 8, middle % 10000);
    PutFourDigits(digits + 12, low / 10000);
    PutFourDigits(digits + 16, low % 10000);
}

// The `count` digits of value (at most 20), leading zeros included, and zeros after them: Room digits in all.
template <std::size_t Room = TDecimalDigits::Capacity>
void PutDigitValues(std::uint8_t* digits, std::uint64_t value, int count) {
    std::uint8_t all[2 * TDecimalDigits::Capacity] = {};
    PutTwentyDigits(all, value);
    std::memcpy(digits, all + TDecimalDigits::Capacity - count, Room);
}

// The digits of value * 10^-scale.
TDecimalDigits DigitsOfScaled(std::uint64_t value, int scale) {
    TDecimalDigits out;
    out.Count = DigitCount(value);
    PutDigitValues(out.Digits, value, out.Count);
    out.Exponent = out.Count - scale;
    return out;
}

using TUInt128 = unsigned __int128;

// 10^j for j from MinPower to MaxPower as (High:Low + d) * 2^Exponent with 0 <= d < 1 and the top bit of High set:
// the 128 leading bits, cut off. That covers the decimal exponents of every double and of the extended values
// near them; the table is computed by the compiler.
constexpr int MinPower = -310;
constexpr int MaxPower = 360;
// Wide enough for 10^360 and for 2^1343 / 10^310 to keep more than 128 bits.
constexpr int PowerLimbs = 21;

struct TPowerOfTen {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;
    int Exponent = 0;
};

struct TPowerTable {
    TPowerOfTen Entries[MaxPower - MinPower + 1];
};

// The 64 bits of the number from bit position `from` up; bits below 0 are zero.
constexpr std::uint64_t BitsAt(const std::uint64_t (&limbs)[PowerLimbs], int from) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) {
        int position = from + i;
        if (position >= 0 && position < 64 * PowerLimbs && ((limbs[position / 64] >> (position % 64)) & 1))
            bits |= std::uint64_t(1) << i;
    }
    return bits;
}

// The 128 leading bits of number * 2^scale.
constexpr TPowerOfTen LeadingBits(const std::uint64_t (&limbs)[PowerLimbs], int scale) {
    int top = PowerLimbs - 1;
    while (limbs[top] == 0) --top;
    int length = 64 * top + 64 - std::countl_zero(limbs[top]);
    int shift = length - 128;
    return {BitsAt(limbs, shift + 64), BitsAt(limbs, shift), scale + shift};
}

constexpr TPowerTable MakePowerTable() {
    TPowerTable table;
    std::uint64_t power[PowerLimbs] = {1};
    for (int j = 0; j <= MaxPower; ++j) {
        table.Entries[j - MinPower] = LeadingBits(power, 0);
        TUInt128 carry = 0;
        for (auto& limb : power) {
            TUInt128 product = TUInt128(limb) * 10 + carry;
            limb = static_cast<std::uint64_t>(product);
            carry = product >> 64;
        }
    }
    // floor(2^1343 / 10^j) by repeated division: dividing a floor again gives the floor of the whole quotient.
    constexpr int Scale = 64 * PowerLimbs - 1;
    std::uint64_t quotient[PowerLimbs] = {};
    quotient[PowerLimbs - 1] = std::uint64_t(1) << 63;
    for (int j = 1; j <= -MinPower; ++j) {
        TUInt128 remainder = 0;
        for (int i = PowerLimbs - 1; i >= 0; --i) {
            TUInt128 dividend = (remainder << 64) | quotient[i];
            quotient[i] = static_cast<std::uint64_t>(dividend / 10);
            remainder = dividend % 10;
        }
        table.Entries[-j - MinPower] = LeadingBits(quotient, -Scale);
    }
    return table;
}

constexpr TPowerTable PowerTable = MakePowerTable();

constexpr std::uint64_t TenTo19 = 10000000000000000000ull;
constexpr std::uint64_t FiveTo19 = 19073486328125ull;
static_assert(FiveTo19 << 19 == TenTo19);

// The first 20 digits of mantissa * 2^exponent by one multiplication with a power of ten, when that settles them:
// with 10^j = (P + d) * 2^B the scaled value x = v * 10^j lies in [W, W + mantissa) * 2^-S for W = mantissa * P,
// so floor(x) is known unless W and W + mantissa have different integer parts. Gives them as q, from 10^19 to below
// 10^20, with the decimal exponent k + 1 of the value. Returns false where the big number must decide, or where the
// power lies outside the table.
bool TableQuotient(std::uint64_t mantissa, int exponent, TUInt128& q, int& decimalExponent) {
    int zeros = std::countl_zero(mantissa);
    mantissa <<= zeros;
    exponent -= zeros;
    // The decimal exponent k of the leading digit, perhaps one off, and the scale that gives 20 digits.
    int k = static_cast<int>((static_cast<std::int64_t>(63 + exponent) * 78913) >> 18);
    for (int attempt = 0; attempt < 3; ++attempt) {
        int j = 19 - k;
        if (j < MinPower || j > MaxPower) return false;
        const TPowerOfTen& power = PowerTable.Entries[j - MinPower];
        int shift = -(exponent + power.Exponent) - 64;
        if (shift < 0 || shift > 127) return false;
        TUInt128 low = TUInt128(mantissa) * power.Low;
        TUInt128 high = TUInt128(mantissa) * power.High;
        TUInt128 middle = (low >> 64) + static_cast<std::uint64_t>(high);
        std::uint64_t w0 = static_cast<std::uint64_t>(low);
        TUInt128 top = (TUInt128((high >> 64) + (middle >> 64)) << 64) | static_cast<std::uint64_t>(middle);
        q = top >> shift;
        bool carry = w0 + mantissa < w0;
        if (((top + carry) >> shift) != q) return false;
        if (q < TenTo19) {
            --k;
            continue;
        }
        if (q >= TUInt128(TenTo19) * 10) {
            ++k;
            continue;
        }
        decimalExponent = k + 1;
        return true;
    }
    return false;
}

bool TableDigits(std::uint64_t mantissa, int exponent, TDecimalDigits& out) {
    TUInt128 q;
    if (!TableQuotient(mantissa, exponent, q, out.Exponent)) return false;
    // q / 10^19 as (q / 2^19) / 5^19, which fits 64 bits and divides by a constant.
    const auto first = static_cast<std::uint64_t>(q >> 19) / FiveTo19;
    out.Digits[0] = static_cast<std::uint8_t>(first);
    PutDigitValues<19>(out.Digits + 1, static_cast<std::uint64_t>(q - TUInt128(TenTo19) * first), 19);
    out.Count = TDecimalDigits::Capacity;
    return true;
}

// The number of decimal digits of value, at least 1, from its bit length, without a loop.
inline int DigitLength(std::uint64_t value) {
    const int estimate = ((64 - std::countl_zero(value | 1)) * 1233) >> 12;
    return estimate + (estimate < 20 && value >= TenPowers[estimate]);
}

// The first 17 digits of value * 10^-scale, zeros added behind short values.
inline void SeventeenOfScaled(std::uint64_t value, int scale, std::uint64_t& digits, int& decimalExponent) {
    const int length = DigitLength(value);
    decimalExponent = length - scale;
    // Dividing by each constant costs less than one division by a power looked up.
    digits = length <= 17   ? value * TenPowers[17 - length]
             : length == 18 ? value / 10
             : length == 19 ? value / 100
                            : value / 1000;
}
} // namespace

TDecimalDigits LeadingDecimalDigits(std::uint64_t integer) { return DigitsOfScaled(integer, 0); }

TDecimalDigits LeadingDecimalDigits(std::uint64_t mantissa, int exponent) {
    if (mantissa == 0) return {};
    int trailingZeros = __builtin_ctzll(mantissa);
    mantissa >>= trailingZeros;
    exponent += trailingZeros;
    // Most values of a description are small integers or short binary fractions: no big number needed.
    if (exponent >= 0 && exponent < 64 && (mantissa >> (63 - exponent)) == 0)
        return DigitsOfScaled(mantissa << exponent, 0);
    if (exponent < 0 && -exponent <= MaxFivePower && mantissa <= UINT64_MAX / PowersOfFive[-exponent])
        return DigitsOfScaled(mantissa * PowersOfFive[-exponent], -exponent);
    TDecimalDigits digits;
    if (TableDigits(mantissa, exponent, digits)) return digits;

    // Exact: mantissa * 2^exponent, or for a negative exponent mantissa * 5^-exponent * 10^exponent.
    TBigDecimal number(mantissa);
    if (exponent >= 0)
        number.MultiplyByPowerOfTwo(exponent);
    else
        number.MultiplyByPowerOfFive(-exponent);
    TDecimalDigits out;
    int digitCount = number.LeadingDigits(out);
    out.Exponent = exponent >= 0 ? digitCount : digitCount + exponent;
    return out;
}

bool LeadingSeventeenDigits(std::uint64_t mantissa, int exponent, std::uint64_t& digits, int& decimalExponent) {
    const int trailingZeros = std::countr_zero(mantissa);
    mantissa >>= trailingZeros;
    exponent += trailingZeros;
    if (exponent >= 0 && exponent < 64 && (mantissa >> (63 - exponent)) == 0) {
        SeventeenOfScaled(mantissa << exponent, 0, digits, decimalExponent);
        return true;
    }
    if (exponent < 0 && -exponent <= MaxFivePower && mantissa <= UINT64_MAX / PowersOfFive[-exponent]) {
        SeventeenOfScaled(mantissa * PowersOfFive[-exponent], -exponent, digits, decimalExponent);
        return true;
    }
    TUInt128 q;
    if (!TableQuotient(mantissa, exponent, q, decimalExponent)) return false;
    // q / 1000 as (q / 8) / 125, which fits 64 bits and divides by a constant.
    digits = static_cast<std::uint64_t>(q >> 3) / 125;
    return true;
}
