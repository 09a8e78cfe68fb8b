/*
 * Turns decimal text into a digit string with a power of ten, and rounds such a value to a binary
 * format or to a 64-bit count with big-integer arithmetic, so no digit is lost before the rounding
 * decision. ParseDecimal comes first and strips leading and trailing zeros, which the magnitude
 * tests of the other functions rely on: digit count plus exponent bounds the value before any big
 * number is built. The rounding functions work on the absolute value and leave the sign in
 * TDecimal to the caller.
 */
#include "paneldesc/numbers/DecimalExact.h"

#include "paneldesc/numbers/BigUnsigned.h"

#include <algorithm>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

TBigUnsigned DigitsValue(const std::string& digits) {
    TBigUnsigned value;
    std::size_t i = 0;
    // The odd digits go first so that every later chunk is a full nine: 11 digits are taken as 2
    // and 9. Nine is the most for which scale, 10^9, still fits 32 bits.
    std::size_t head = digits.size() % 9;
    auto chunk = [&](std::size_t count) {
        std::uint32_t part = 0, scale = 1;
        for (std::size_t k = 0; k < count; ++k, ++i) {
            part = part * 10 + std::uint32_t(digits[i] - '0');
            scale *= 10;
        }
        value.MultiplyAdd(scale, part);
    };
    if (head != 0) chunk(head);
    while (i < digits.size()) chunk(9);
    return value;
}

// Adds one unit in the last place; a carry out of the significand moves the exponent up. False beyond the range.
bool RoundUp(std::uint64_t& significand, std::int64_t& quantum, const TBinaryFormat& format) {
    // With 64 bits of precision the increment wraps to 0, so 0 serves as the limit; shifting by 64
    // would be undefined.
    std::uint64_t limit = format.Precision == 64 ? 0 : std::uint64_t(1) << format.Precision;
    if (++significand != limit) return true;
    significand = std::uint64_t(1) << (format.Precision - 1);
    ++quantum;
    return quantum + format.Precision - 1 <= format.MaxExponent;
}

// An integer value M * 2^Exponent (M > 0) needs no division: its leading bits are the significand, the bits
// behind them decide the rounding.
bool RoundInteger(const TBigUnsigned& m, std::int64_t exponent, const TBinaryFormat& format, TRounded& rounded) {
    std::int64_t length = m.BitLength();
    if (length - 1 + exponent > format.MaxExponent) return false;
    std::int64_t drop = length - format.Precision;
    if (drop <= 0) {
        // Short values are exact: the bits move up to fill the significand and the exponent falls
        // by as much.
        rounded.Significand = m.BitsFrom(0, static_cast<int>(length)) << -drop;
        rounded.Exponent = exponent + drop;
        return true;
    }
    std::uint64_t significand = m.BitsFrom(drop, format.Precision);
    bool half = m.BitsFrom(drop - 1, 1) != 0;
    bool sticky = m.AnyBitBelow(drop - 1);
    std::int64_t quantum = exponent + drop;
    // A tie goes to the even significand. With 53 bits, 2^53 + 1 drops a single 1 bit with nothing
    // below it, and the even 2^52 stays.
    if (half && (sticky || (significand & 1) != 0) && !RoundUp(significand, quantum, format)) return false;
    rounded.Significand = significand;
    rounded.Exponent = quantum;
    return true;
}

} // namespace

// Digits and Exponent are added to and Negative is only ever set, so decimal must arrive empty.
// "-0.0120e3" gives the digits "12" with exponent 0: four fraction digits make -4, the exponent
// part adds 3 and the held-back zero 1.
bool ParseDecimal(std::string_view text, TDecimal& decimal) {
    // Exponents beyond this bound are saturated; every format overflows or underflows long before.
    constexpr std::int64_t ExponentBound = 100000000;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        decimal.Negative = true;
        ++i;
    }
    decimal.Digits.reserve(text.size());
    bool anyDigit = false, point = false;
    // Zeros are kept back until a digit other than 0 follows, so that trailing zeros never take room.
    std::int64_t pendingZeros = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(c)) break;
        anyDigit = true;
        if (point) --decimal.Exponent;
        if (c == '0') {
            // Zeros before the first other digit are not stored; in the fraction they have already
            // lowered the exponent.
            if (!decimal.Digits.empty()) ++pendingZeros;
            continue;
        }
        decimal.Digits.append(static_cast<std::size_t>(pendingZeros), '0');
        pendingZeros = 0;
        decimal.Digits += c;
    }
    if (!anyDigit) return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (i == text.size()) return false;
        std::int64_t exponent = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), ExponentBound);
        decimal.Exponent += negativeExponent ? -exponent : exponent;
    }
    if (i != text.size()) return false;
    if (decimal.Digits.empty())
        decimal.Exponent = 0;
    else
        decimal.Exponent += pendingZeros;
    return true;
}

bool RoundToFormat(const TDecimal& decimal, const TBinaryFormat& format, TRounded& rounded) {
    // For zero, here and on underflow below, rounded keeps what the caller put in it.
    if (decimal.Digits.empty()) return true;
    // The value lies from 10^(magnitude - 1) to below 10^magnitude, as the first digit is not 0.
    std::int64_t magnitude = std::int64_t(decimal.Digits.size()) + decimal.Exponent;
    // The widest format holds less than 10^4933 and nothing at or below 10^-4952 rounds to anything but zero.
    if (magnitude > 4940) return false;
    if (magnitude < -4960) return true;
    TBigUnsigned numerator = DigitsValue(decimal.Digits), denominator(1);
    // 10^n is split into 5^n and 2^n; the power of two goes into the binary exponent and keeps the
    // big numbers smaller.
    if (decimal.Exponent >= 0) {
        numerator.MultiplyPow5(decimal.Exponent);
        return RoundInteger(numerator, decimal.Exponent, format, rounded);
    }
    denominator.MultiplyPow5(-decimal.Exponent);
    // The value is numerator / denominator * 2^Exponent; find the power of two of its leading bit exactly.
    std::int64_t estimate = numerator.BitLength() - denominator.BitLength();
    // The bit lengths leave two candidates, estimate and one less, and comparing the scaled copies
    // picks one. For 0.1, 1/5 gives the estimate -2; 4 < 5 makes it -3, and the exponent -1 makes
    // leading -4.
    TBigUnsigned scaledNumerator = numerator, scaledDenominator = denominator;
    if (estimate >= 0)
        scaledDenominator.ShiftLeft(estimate);
    else
        scaledNumerator.ShiftLeft(-estimate);
    std::int64_t leading =
        (Compare(scaledNumerator, scaledDenominator) >= 0 ? estimate : estimate - 1) + decimal.Exponent;
    if (leading > format.MaxExponent) return false;
    // Below MinExponent the unit stops shrinking, so denormals get fewer significant bits and are
    // rounded only once.
    std::int64_t quantum = std::max<std::int64_t>(leading, format.MinExponent) - format.Precision + 1;
    std::int64_t shift = decimal.Exponent - quantum;
    if (shift >= 0)
        numerator.ShiftLeft(shift);
    else
        denominator.ShiftLeft(-shift);
    std::uint64_t significand = DivideSmallQuotient(numerator, denominator, format.Precision);
    // This compares the remainder that the division leaves in numerator, so it must follow it.
    int half = CompareHalf(numerator, denominator);
    if ((half > 0 || (half == 0 && (significand & 1) != 0)) && !RoundUp(significand, quantum, format)) return false;
    rounded.Significand = significand;
    rounded.Exponent = quantum;
    return true;
}

// Compares absolute values digit by digit from the first, the shorter padded with zeros;
// largestDigits must not begin with 0. At equal magnitude "18" exceeds "179", since 8 > 7.
bool AtMostWrittenLargest(const TDecimal& decimal, std::string_view largestDigits, std::int64_t largestMagnitude) {
    std::int64_t magnitude = std::int64_t(decimal.Digits.size()) + decimal.Exponent;
    if (magnitude != largestMagnitude) return magnitude < largestMagnitude;
    std::size_t count = std::max(decimal.Digits.size(), largestDigits.size());
    for (std::size_t i = 0; i < count; ++i) {
        char a = i < decimal.Digits.size() ? decimal.Digits[i] : '0';
        char b = i < largestDigits.size() ? largestDigits[i] : '0';
        if (a != b) return a < b;
    }
    return true;
}

bool CurrencyCountExactly(const TDecimal& decimal, std::uint64_t& count) {
    count = 0;
    if (decimal.Digits.empty()) return true;
    // 2^64 has 20 digits: anything longer is out of range at once.
    std::int64_t magnitude = std::int64_t(decimal.Digits.size()) + decimal.Exponent;
    if (magnitude > 20) return false;
    // Below 0.1 the count rounds to 0, however many digits follow.
    if (magnitude < 0) return true;
    TBigUnsigned numerator = DigitsValue(decimal.Digits), denominator(1);
    // The quotient itself is wanted here, so the full power of ten is applied, twos included.
    if (decimal.Exponent >= 0) {
        numerator.MultiplyPow5(decimal.Exponent);
        numerator.ShiftLeft(decimal.Exponent);
    } else {
        denominator.MultiplyPow5(-decimal.Exponent);
        denominator.ShiftLeft(-decimal.Exponent);
    }
    // Checked before dividing, so that the quotient fits 64 bits.
    TBigUnsigned bound = denominator;
    bound.ShiftLeft(64);
    if (Compare(numerator, bound) >= 0) return false;
    count = DivideSmallQuotient(numerator, denominator, 64);
    // Ties go up here, not to even: 2.5 is 25 / 10, quotient 2 with remainder 5, and counts as 3.
    if (CompareHalf(numerator, denominator) < 0) return true;
    if (count == UINT64_MAX) return false;
    ++count;
    return true;
}
