/*
 * Converts decimal text to extended, double, single or a 64-bit integer count with exact integer
 * arithmetic, so each result is rounded just once. ParseDecimal reduces the text to digits and a
 * power of ten; these become a fraction of two big integers, whose quotient gives the significand
 * and whose remainder gives the rounding direction. The floating formats share RoundToFormat and
 * differ only in their TBinaryFormat and in how the bits are packed. Bad syntax and values out of
 * range both end in EConvertError, while values too small for a floating format become zero.
 */
#include "FloatParse.h"

#include "platform/Errors.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A non-negative integer of any size, enough for exact decimal-to-binary conversion.
class TBigUnsigned {
public:
    explicit TBigUnsigned(std::uint32_t value = 0) {
        if (value != 0) FLimbs.push_back(value);
    }

    // The carry cannot overflow: (2^32 - 1)^2 + 2^32 - 1 is below 2^64. The factor must not be
    // zero, because the limbs are not trimmed here and zero limbs would be left at the top.
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : FLimbs) {
            carry += std::uint64_t(limb) * factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) FLimbs.push_back(static_cast<std::uint32_t>(carry));
    }

    void MultiplyPow5(std::int64_t count) {
        // 5^13 is the largest power of five that fits in 32 bits, so 5^30 takes two such steps and
        // one by 5^4.
        constexpr std::uint32_t Pow5To13 = 1220703125;
        for (; count >= 13; count -= 13) MultiplyAdd(Pow5To13, 0);
        std::uint32_t rest = 1;
        for (; count > 0; --count) rest *= 5;
        MultiplyAdd(rest, 0);
    }

    void ShiftLeft(std::int64_t bits) {
        // Zero has no limbs and must stay so; inserting low zero limbs would give it a false
        // length.
        if (FLimbs.empty() || bits <= 0) return;
        std::size_t limbs = static_cast<std::size_t>(bits / 32);
        int rest = static_cast<int>(bits % 32);
        // A shift of a 32-bit limb by 32 would be undefined, so whole-limb shifts skip this step.
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : FLimbs) {
                std::uint32_t next = limb >> (32 - rest);
                limb = (limb << rest) | carry;
                carry = next;
            }
            if (carry != 0) FLimbs.push_back(carry);
        }
        FLimbs.insert(FLimbs.begin(), limbs, 0);
    }

    void ShiftRightOne() {
        for (std::size_t i = 0; i < FLimbs.size(); ++i) {
            std::uint32_t high = i + 1 < FLimbs.size() ? FLimbs[i + 1] << 31 : 0;
            FLimbs[i] = (FLimbs[i] >> 1) | high;
        }
        Trim();
    }

    // Requires other to be no larger than this number; otherwise a borrow would be lost at the
    // top.
    void Subtract(const TBigUnsigned& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < FLimbs.size(); ++i) {
            std::int64_t difference = std::int64_t(FLimbs[i]) - borrow - (i < other.FLimbs.size() ? other.FLimbs[i] : 0);
            borrow = difference < 0 ? 1 : 0;
            FLimbs[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        Trim();
    }

    std::int64_t BitLength() const {
        if (FLimbs.empty()) return 0;
        // Relies on the top limb being nonzero, since __builtin_clz is undefined for 0.
        return std::int64_t(FLimbs.size() - 1) * 32 + (32 - __builtin_clz(FLimbs.back()));
    }
    bool IsZero() const { return FLimbs.empty(); }

    friend int Compare(const TBigUnsigned& a, const TBigUnsigned& b) {
        // More limbs means a larger number only because the top limb is never zero.
        if (a.FLimbs.size() != b.FLimbs.size()) return a.FLimbs.size() < b.FLimbs.size() ? -1 : 1;
        for (std::size_t i = a.FLimbs.size(); i-- > 0;)
            if (a.FLimbs[i] != b.FLimbs[i]) return a.FLimbs[i] < b.FLimbs[i] ? -1 : 1;
        return 0;
    }

private:
    void Trim() {
        while (!FLimbs.empty() && FLimbs.back() == 0) FLimbs.pop_back();
    }

    // Least significant limb first, with no zero limbs at the top; zero is the empty vector.
    std::vector<std::uint32_t> FLimbs;
};

// Divides numerator by denominator when the quotient is known to be below 2^bits (bits at most 64); the
// numerator becomes the remainder. Returns the quotient.
std::uint64_t DivideSmallQuotient(TBigUnsigned& numerator, TBigUnsigned denominator, int bits) {
    // Binary long division: the denominator starts at the highest quotient bit and is halved at
    // each step. For 13 / 3 with 3 bits it is 12, 6, 3; only 12 fits, so the quotient is 4 and the
    // remainder 1.
    denominator.ShiftLeft(bits - 1);
    std::uint64_t quotient = 0;
    for (int bit = bits - 1; bit >= 0; --bit) {
        if (Compare(numerator, denominator) >= 0) {
            numerator.Subtract(denominator);
            quotient |= std::uint64_t(1) << bit;
        }
        denominator.ShiftRightOne();
    }
    return quotient;
}

// Compares twice the remainder with the denominator: the rounding direction of a quotient.
int CompareHalf(TBigUnsigned remainder, const TBigUnsigned& denominator) {
    remainder.ShiftLeft(1);
    return Compare(remainder, denominator);
}

// A decimal number: Digits (no leading or trailing zeros; empty for zero) times 10^Exponent.
struct TDecimal {
    bool Negative = false;
    std::string Digits;
    std::int64_t Exponent = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Expects a fresh decimal, as it adds to the fields, and may leave them half filled when it
// returns false. "-0.0250E1" collects the digits 250 with exponent -4, the suffix makes that -3,
// and dropping the trailing zero gives 25 with exponent -2, which is -0.25.
bool ParseDecimal(std::string_view text, TDecimal& decimal) {
    // Exponents beyond this bound are saturated; every format overflows or underflows long before.
    constexpr std::int64_t ExponentBound = 100000000;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        decimal.Negative = true;
        ++i;
    }
    bool anyDigit = false, point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(c)) break;
        anyDigit = true;
        if (point) --decimal.Exponent;
        if (c != '0' || !decimal.Digits.empty()) decimal.Digits += c;
    }
    if (!anyDigit) return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        // Catches "1E" and "1E+"; any other character in place of a digit fails the end check
        // below.
        if (i == text.size()) return false;
        std::int64_t exponent = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), ExponentBound);
        decimal.Exponent += negativeExponent ? -exponent : exponent;
    }
    if (i != text.size()) return false;
    // Leading zeros after the point were counted in the exponent but not kept as digits.
    std::size_t kept = decimal.Digits.find_last_not_of('0');
    if (kept == std::string::npos) {
        decimal.Digits.clear();
        decimal.Exponent = 0;
    } else {
        decimal.Exponent += std::int64_t(decimal.Digits.size() - kept - 1);
        decimal.Digits.resize(kept + 1);
    }
    return true;
}

TBigUnsigned DigitsValue(const std::string& digits) {
    TBigUnsigned value;
    std::size_t i = 0;
    // The odd-sized chunk goes first, so that the rest are full nines: 11 digits are read as 2 and
    // 9. Nine is the most for which both the part and its scale 10^9 fit in 32 bits.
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

// A binary floating format: significand bits (with the leading one), and the exponent range of normal values.
struct TBinaryFormat {
    int Precision;
    int MinExponent;
    // Also serves as the exponent bias when packing.
    int MaxExponent;
};

// The value rounded to the format: Significand * 2^Exponent with Significand below 2^Precision.
struct TRounded {
    std::uint64_t Significand = 0;
    std::int64_t Exponent = 0;
};

[[noreturn]] void InvalidFloat(std::string_view text) {
    throw EConvertError(Format(Messages::SInvalidFloat, {text}));
}

// Rounds Digits * 10^Exponent to nearest, ties to even; false when it lies beyond the format's range.
bool RoundToFormat(const TDecimal& decimal, const TBinaryFormat& format, TRounded& rounded) {
    // Here and for tiny magnitudes, success leaves rounded untouched, so the caller must pass it
    // in as zero.
    if (decimal.Digits.empty()) return true;
    // The value lies in [10^(magnitude - 1), 10^magnitude).
    std::int64_t magnitude = std::int64_t(decimal.Digits.size()) + decimal.Exponent;
    // The widest format holds less than 10^4933 and nothing at or below 10^-4952 rounds to anything but zero.
    if (magnitude > 4940) return false;
    if (magnitude < -4960) return true;
    TBigUnsigned numerator = DigitsValue(decimal.Digits), denominator(1);
    // 10^n is 5^n * 2^n: only the fives go into the big numbers, and the twos stay in the binary
    // exponent.
    if (decimal.Exponent >= 0) numerator.MultiplyPow5(decimal.Exponent);
    else denominator.MultiplyPow5(-decimal.Exponent);
    // The value is numerator / denominator * 2^Exponent; find the power of two of its leading bit exactly.
    std::int64_t estimate = numerator.BitLength() - denominator.BitLength();
    TBigUnsigned scaledNumerator = numerator, scaledDenominator = denominator;
    if (estimate >= 0) scaledDenominator.ShiftLeft(estimate);
    else scaledNumerator.ShiftLeft(-estimate);
    std::int64_t leading = (Compare(scaledNumerator, scaledDenominator) >= 0 ? estimate : estimate - 1) + decimal.Exponent;
    if (leading > format.MaxExponent) return false;
    // The exponent of the last significand bit. For a double, 1.0 gives -52; below the normal
    // range it stays at -1074, so denormals get fewer bits and are still rounded only once.
    std::int64_t quantum = std::max<std::int64_t>(leading, format.MinExponent) - format.Precision + 1;
    std::int64_t shift = decimal.Exponent - quantum;
    if (shift >= 0) numerator.ShiftLeft(shift);
    else denominator.ShiftLeft(-shift);
    std::uint64_t significand = DivideSmallQuotient(numerator, denominator, format.Precision);
    int half = CompareHalf(numerator, denominator);
    // The remainder left by the division decides; an exact half goes to the even significand.
    if (half > 0 || (half == 0 && (significand & 1) != 0)) {
        // With 64 bits the increment wraps to 0, and a shift by 64 would be undefined. A carry out
        // of all ones leaves just the leading bit, one exponent higher, which may pass the largest
        // finite value.
        std::uint64_t limit = format.Precision == 64 ? 0 : std::uint64_t(1) << format.Precision;
        if (++significand == limit) {
            significand = std::uint64_t(1) << (format.Precision - 1);
            ++quantum;
            if (quantum + format.Precision - 1 > format.MaxExponent) return false;
        }
    }
    rounded.Significand = significand;
    rounded.Exponent = quantum;
    return true;
}

TDecimal DecimalOrFail(std::string_view text) {
    TDecimal decimal;
    if (!ParseDecimal(text, decimal)) InvalidFloat(text);
    return decimal;
}

// Packs into an IEEE 754 interchange format with an implicit leading bit.
std::uint64_t PackIeee(const TRounded& rounded, const TBinaryFormat& format, bool negative) {
    int fractionBits = format.Precision - 1;
    std::uint64_t hidden = std::uint64_t(1) << fractionBits;
    std::uint64_t bits = rounded.Significand & (hidden - 1);
    // Without the leading bit the value is denormal or zero and keeps the biased exponent 0. A
    // denormal rounded up to the smallest normal has that bit and gets 1.
    if (rounded.Significand >= hidden) {
        std::uint64_t biased = std::uint64_t(rounded.Exponent + fractionBits + format.MaxExponent);
        bits |= biased << fractionBits;
    }
    int signBit = format.Precision == 24 ? 31 : 63;
    if (negative) bits |= std::uint64_t(1) << signBit;
    return bits;
}

constexpr TBinaryFormat ExtendedFormat{64, -16382, 16383};
constexpr TBinaryFormat DoubleFormat{53, -1022, 1023};
constexpr TBinaryFormat SingleFormat{24, -126, 127};

} // namespace

TExtended ParseExtended(std::string_view text) {
    TDecimal decimal = DecimalOrFail(text);
    TRounded rounded;
    if (!RoundToFormat(decimal, ExtendedFormat, rounded)) InvalidFloat(text);
    TExtended value;
    value.Significand = rounded.Significand;
    std::uint16_t sign = decimal.Negative ? 0x8000 : 0;
    // Denormals carry the biased exponent 0; normal values have the integer bit set.
    std::int64_t biased = rounded.Significand >> 63 ? rounded.Exponent + 63 + 16383 : 0;
    value.SignExponent = static_cast<std::uint16_t>(sign | biased);
    return value;
}

double ParseDouble(std::string_view text) {
    TDecimal decimal = DecimalOrFail(text);
    TRounded rounded;
    if (!RoundToFormat(decimal, DoubleFormat, rounded)) InvalidFloat(text);
    std::uint64_t bits = PackIeee(rounded, DoubleFormat, decimal.Negative);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float ParseSingle(std::string_view text) {
    TDecimal decimal = DecimalOrFail(text);
    TRounded rounded;
    // Rounds straight from the decimal; going through a double could round twice and miss the
    // nearest single.
    if (!RoundToFormat(decimal, SingleFormat, rounded)) InvalidFloat(text);
    auto bits = static_cast<std::uint32_t>(PackIeee(rounded, SingleFormat, decimal.Negative));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Rounds the number as written to a whole count, halves away from zero: 2.5 gives 3 and -2.5 gives
// -3. No scale factor is applied here.
std::int64_t ParseCurrency(std::string_view text) {
    TDecimal decimal = DecimalOrFail(text);
    if (decimal.Digits.empty()) return 0;
    // 2^64 has 20 digits: anything longer is out of range at once.
    if (std::int64_t(decimal.Digits.size()) + decimal.Exponent > 20) InvalidFloat(text);
    TBigUnsigned numerator = DigitsValue(decimal.Digits), denominator(1);
    if (decimal.Exponent >= 0) {
        numerator.MultiplyPow5(decimal.Exponent);
        numerator.ShiftLeft(decimal.Exponent);
    } else {
        denominator.MultiplyPow5(-decimal.Exponent);
        denominator.ShiftLeft(-decimal.Exponent);
    }
    TBigUnsigned bound = denominator;
    // DivideSmallQuotient needs a quotient below 2^64, so larger values must be rejected first.
    bound.ShiftLeft(64);
    if (Compare(numerator, bound) >= 0) InvalidFloat(text);
    std::uint64_t count = DivideSmallQuotient(numerator, denominator, 64);
    if (CompareHalf(numerator, denominator) >= 0) {
        // Incrementing the largest count would wrap to 0 and pass the range check below.
        if (count == UINT64_MAX) InvalidFloat(text);
        ++count;
    }
    constexpr std::uint64_t Largest = std::uint64_t(INT64_MAX);
    if (count > Largest + (decimal.Negative ? 1 : 0)) InvalidFloat(text);
    if (!decimal.Negative) return static_cast<std::int64_t>(count);
    // 2^63 is allowed only for negative input and needs its own case, as it has no positive
    // int64_t to negate.
    return count == Largest + 1 ? INT64_MIN : -static_cast<std::int64_t>(count);
}
