/*
 * Checks the stored tables of powers of ten, and the powers approximated from them, against values
 * computed with big numbers. ExactRow builds the expected row from a power of five, as the factor
 * 2^exponent only moves the binary exponent.
 */
#include "paneldesc/numbers/DecimalPowers.h"
#include "paneldesc/numbers/BigUnsigned.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// floor(10^exponent * 2^-e) normalized to [2^127, 2^128), computed with big numbers.
TPowerRow ExactRow(int exponent) {
    TBigUnsigned five(1);
    five.MultiplyPow5(exponent < 0 ? -exponent : exponent);
    std::int64_t length = five.BitLength();
    if (exponent >= 0) {
        if (length < 128) five.ShiftLeft(128 - length);
        // Only the top 128 bits are kept; a shorter power was shifted up to fill them, so its cut
        // starts at bit 0.
        std::int64_t from = std::max<std::int64_t>(length - 128, 0);
        return {five.BitsFrom(from + 64, 64), five.BitsFrom(from, 64),
                static_cast<std::int32_t>(exponent + length - 128)};
    }
    TBigUnsigned numerator(1);
    // With five between 2^(length-1) and 2^length, this numerator gives a quotient of exactly 64
    // bits. For 10^-1, length is 3, 2^66 / 5 gives a high half of 0xCCCCCCCCCCCCCCCC, and the
    // exponent is -1 - 3 - 127 = -131.
    numerator.ShiftLeft(length + 63);
    std::uint64_t high = DivideSmallQuotient(numerator, five, 64);
    // The first division leaves its remainder in the numerator, from which the next 64 bits
    // follow.
    numerator.ShiftLeft(64);
    std::uint64_t low = DivideSmallQuotient(numerator, five, 64);
    return {high, low, static_cast<std::int32_t>(exponent - length - 127)};
}

} // namespace

TEST(DecimalPowers, EveryRowIsItsPowerOfTenCutTo128Bits) {
    for (int i = 0; i < PowerRowCount; ++i) {
        int exponent = (PowerRowFirst + i) * PowerRowStep;
        SCOPED_TRACE(exponent);
        TPowerRow expected = ExactRow(exponent);
        EXPECT_EQ(PowerRows[i].High, expected.High);
        EXPECT_EQ(PowerRows[i].Low, expected.Low);
        EXPECT_EQ(PowerRows[i].Exponent, expected.Exponent);
    }
}

TEST(DecimalPowers, EveryNearRowIsItsPowerOfTenCutTo128Bits) {
    for (int i = 0; i < NearPowerCount; ++i) {
        int exponent = NearPowerFirst + i;
        SCOPED_TRACE(exponent);
        TPowerRow expected = ExactRow(exponent);
        EXPECT_EQ(NearPowerRows[i].High, expected.High);
        EXPECT_EQ(NearPowerRows[i].Low, expected.Low);
        EXPECT_EQ(NearPowerRows[i].Exponent, expected.Exponent);
    }
}

#ifdef __SIZEOF_INT128__
// Every power lies less than 3 units above its approximation, never below.
TEST(DecimalPowers, PowersAreApproximatedFromBelowWithinThreeUnits) {
    for (int exponent = PowerMinExponent; exponent <= PowerMaxExponent; ++exponent) {
        SCOPED_TRACE(exponent);
        TPowerOfTen power = PowerOfTenBelow(exponent);
        TPowerRow exact = ExactRow(exponent);
        TUInt128 expected = (TUInt128(exact.High) << 64) | exact.Low;
        ASSERT_EQ(power.Exponent, exact.Exponent);
        // This comes before the subtraction, which is unsigned and would wrap if the approximation
        // were too large.
        ASSERT_LE(power.Significand, expected);
        ASSERT_LT(expected - power.Significand, 3u);
    }
}
#endif
