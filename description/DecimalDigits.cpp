/*
 * Turns a binary value or a 64-bit integer into its first 20 decimal digits and a decimal
 * exponent. The two-argument LeadingDecimalDigits tries the cheapest way first: a product that
 * fits in 64 bits, then the library's conversion of a double, and last a big number. The first two
 * decline what they cannot do exactly, so the choice affects speed, not digits. The first and the
 * last rest on 2^-k = 5^k * 10^-k, which makes a binary fraction an integer with a shifted decimal
 * point.
 */
#include "DecimalDigits.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace {
// Nine is the most whole decimal digits that 32 bits hold, and a base of 10^9 lets each limb be
// turned into digits on its own.
constexpr std::uint32_t LimbBase = 1000000000;
constexpr int LimbDigits = 9;
// 5^13 and 2^29 are the largest powers whose product with a limb and a carry stays within 64 bits.
constexpr std::uint32_t FivePower13 = 1220703125;
constexpr int TwoStep = 29;
constexpr int FiveStep = 13;

// A natural number in base 10^9, least significant limb first, wide enough for 5^16500 * 2^64.
class TBigDecimal {
public:
    // 5^16500 * 2^64 has 11553 digits, which take 1284 limbs.
    static constexpr std::size_t MaxLimbs = 1300;

    // The loop runs at least once, so zero has a limb too. 12345678901 becomes the limbs 345678901
    // and 12.
    explicit TBigDecimal(std::uint64_t value) {
        do {
            FLimbs[FCount++] = static_cast<std::uint32_t>(value % LimbBase);
            value /= LimbBase;
        } while (value != 0);
    }

    // The carry stays below factor, so a product stays below 10^9 * factor, which fits in 64 bits.
    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < FCount; ++i) {
            std::uint64_t product = std::uint64_t(FLimbs[i]) * factor + carry;
            FLimbs[i] = static_cast<std::uint32_t>(product % LimbBase);
            carry = product / LimbBase;
        }
        // A factor above 10^9, such as 5^13, can leave a carry of two limbs. The last limb
        // appended is not 0, which LeadingDigits relies on.
        while (carry != 0) {
            assert(FCount < MaxLimbs);
            FLimbs[FCount++] = static_cast<std::uint32_t>(carry % LimbBase);
            carry /= LimbBase;
        }
    }

    void MultiplyByPowerOfTwo(int power) {
        // A power of 60 takes two steps of 2^29 and one of 2^2.
        for (; power >= TwoStep; power -= TwoStep) Multiply(std::uint32_t(1) << TwoStep);
        if (power > 0) Multiply(std::uint32_t(1) << power);
    }

    void MultiplyByPowerOfFive(int power) {
        for (; power >= FiveStep; power -= FiveStep) Multiply(FivePower13);
        std::uint32_t factor = 1;
        // At most 12 fives are left, and 5^12 = 244140625 fits in 32 bits.
        for (; power > 0; --power) factor *= 5;
        if (factor > 1) Multiply(factor);
    }

    // Fills the leading digits; returns the number of digits of the whole number.
    int LeadingDigits(TDecimalDigits& out) const {
        char top[LimbDigits];
        int topCount = 0;
        // The top limb gives its digits without leading zeros, so the first digit is not 0 as long
        // as the number is not.
        for (std::uint32_t limb = FLimbs[FCount - 1]; limb != 0; limb /= 10) top[topCount++] = char(limb % 10);
        for (int i = topCount - 1; i >= 0 && out.Count < TDecimalDigits::Capacity; --i)
            out.Digits[out.Count++] = static_cast<std::uint8_t>(top[i]);
        for (std::size_t limb = FCount - 1; limb-- > 0 && out.Count < TDecimalDigits::Capacity;) {
            std::uint32_t value = FLimbs[limb];
            std::uint8_t digits[LimbDigits];
            // A lower limb stands for nine digits, zeros included: 7 gives 000000007.
            for (int i = LimbDigits - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<std::uint8_t>(value % 10);
            for (int i = 0; i < LimbDigits && out.Count < TDecimalDigits::Capacity; ++i)
                out.Digits[out.Count++] = digits[i];
        }
        // Digits beyond Capacity count too, as the exponent depends on the whole length: the limbs
        // 12 and 345678901 give 2 + 9 = 11.
        return topCount + LimbDigits * static_cast<int>(FCount - 1);
    }

private:
    // Only the first FCount limbs hold values; the rest are uninitialised.
    std::uint32_t FLimbs[MaxLimbs];
    std::size_t FCount = 0;
};

// Entry k is 5^k, and 5^27 is the last power that fits in 64 bits.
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

// The digits of value * 10^-scale.
TDecimalDigits DigitsOfScaled(std::uint64_t value, int scale) {
    // The largest 64-bit value has 20 digits, just as many as Capacity, so nothing is cut here.
    char reversed[20];
    int count = 0;
    for (; value != 0; value /= 10) reversed[count++] = char(value % 10);
    TDecimalDigits out;
    for (int i = count - 1; i >= 0; --i) out.Digits[out.Count++] = static_cast<std::uint8_t>(reversed[i]);
    // 15 with scale 1 has two digits and so exponent 1: 0.15 * 10^1 = 1.5.
    out.Exponent = count - scale;
    return out;
}
// A double's decimal expansion through the standard library, which is exact: 22 significant digits rounded to
// nearest give the first 20 cut off unless the rounding carried into the 20th, which leaves digits 21 and 22 at
// "00"; such a value, or one that is no double, is left to the big number (returns false).
bool DoubleDigits(std::uint64_t mantissa, int exponent, TDecimalDigits& out) {
    constexpr int Digits = 22;
    // Passes only what a double holds exactly: at most 53 bits, none below 2^-1074, and a value
    // below 2^1024. The mantissa must not be 0, for which __builtin_clzll is undefined.
    if (mantissa >> 53 != 0 || exponent < -1074 || 64 - __builtin_clzll(mantissa) + exponent > 1024) return false;
    double value = std::ldexp(static_cast<double>(mantissa), exponent);
    char text[40];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, Digits - 1);
    // d.ddd...de+x
    if (result.ec != std::errc() || text[Digits + 1] != 'e') return false;
    // Because of the point, digit n stands at text[n] from the second digit on, so these are
    // digits 22 and 21.
    if (text[Digits] == '0' && text[Digits - 1] == '0') return false;
    out.Digits[0] = static_cast<std::uint8_t>(text[0] - '0');
    for (int i = 1; i < TDecimalDigits::Capacity; ++i) out.Digits[i] = static_cast<std::uint8_t>(text[i + 1] - '0');
    out.Count = TDecimalDigits::Capacity;
    int power = 0;
    // from_chars accepts no plus sign, so it starts behind the sign. The 1 added below moves the
    // point in front of the first digit: 9.31e-10 becomes 0.931 * 10^-9.
    std::from_chars(text + Digits + 3, result.ptr, power);
    out.Exponent = (text[Digits + 2] == '-' ? -power : power) + 1;
    return true;
}
} // namespace

TDecimalDigits LeadingDecimalDigits(std::uint64_t integer) { return DigitsOfScaled(integer, 0); }

TDecimalDigits LeadingDecimalDigits(std::uint64_t mantissa, int exponent) {
    // Zero has no leading digit, and __builtin_ctzll is undefined for it.
    if (mantissa == 0) return {};
    // Dropping trailing zeros keeps the value and opens the short ways to more of them: 1.5 as 3 *
    // 2^51 with exponent -52 becomes 3 with exponent -1.
    int trailingZeros = __builtin_ctzll(mantissa);
    mantissa >>= trailingZeros;
    exponent += trailingZeros;
    // Most values of a description are small integers or short binary fractions: no big number needed.
    if (exponent >= 0 && exponent < 64 && (mantissa >> (63 - exponent)) == 0)
        return DigitsOfScaled(mantissa << exponent, 0);
    // The division finds an overflow before it can happen. 3 * 2^-3 becomes 3 * 125 = 375 with
    // scale 3, or 0.375.
    if (exponent < 0 && -exponent <= MaxFivePower && mantissa <= UINT64_MAX / PowersOfFive[-exponent])
        return DigitsOfScaled(mantissa * PowersOfFive[-exponent], -exponent);
    TDecimalDigits digits;
    if (DoubleDigits(mantissa, exponent, digits)) return digits;

    // Exact: mantissa * 2^exponent, or for a negative exponent mantissa * 5^-exponent * 10^exponent.
    TBigDecimal number(mantissa);
    if (exponent >= 0)
        number.MultiplyByPowerOfTwo(exponent);
    else
        number.MultiplyByPowerOfFive(-exponent);
    TDecimalDigits out;
    int digitCount = number.LeadingDigits(out);
    // For 2^-1075 the number is 5^1075 with 752 digits, so the exponent is 752 - 1075 = -323.
    out.Exponent = exponent >= 0 ? digitCount : digitCount + exponent;
    return out;
}
