#include "FloatParseReference.h"

#include "platform/Errors.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// A non-negative integer of any size, enough for exact decimal-to-binary conversion.
class TBigUnsigned {
public:
    explicit TBigUnsigned(std::uint32_t value = 0) {
        if (value != 0) FLimbs.push_back(value);
    }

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
        constexpr std::uint32_t Pow5To13 = 1220703125;
        for (; count >= 13; count -= 13) MultiplyAdd(Pow5To13, 0);
        std::uint32_t rest = 1;
        for (; count > 0; --count) rest *= 5;
        MultiplyAdd(rest, 0);
    }

    void ShiftLeft(std::int64_t bits) {
        if (FLimbs.empty() || bits <= 0) return;
        std::size_t limbs = static_cast<std::size_t>(bits / 32);
        int rest = static_cast<int>(bits % 32);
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

    void Subtract(const TBigUnsigned& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < FLimbs.size(); ++i) {
            std::int64_t difference = std::int64_t(FLimbs[i]) - borrow - (i < other.FLimbs.size() ? other.FLimbs[i] : 0);
            borrow = difference < 0 ? 1 : 0;
            FLimbs[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        Trim();
    }

    // The count bits (at most 64) from bit from on; bits beyond the top are 0.
    std::uint64_t BitsFrom(std::int64_t from, int count) const {
        std::uint64_t bits = 0;
        for (int k = count - 1; k >= 0; --k) bits = (bits << 1) | (Bit(from + k) ? 1 : 0);
        return bits;
    }
    // Some bit below the given one is set.
    bool AnyBitBelow(std::int64_t bit) const {
        std::size_t whole = static_cast<std::size_t>(bit / 32);
        for (std::size_t i = 0; i < whole && i < FLimbs.size(); ++i)
            if (FLimbs[i] != 0) return true;
        int rest = static_cast<int>(bit % 32);
        return rest != 0 && whole < FLimbs.size() && (FLimbs[whole] & ((std::uint32_t(1) << rest) - 1)) != 0;
    }

    std::int64_t BitLength() const {
        if (FLimbs.empty()) return 0;
        return std::int64_t(FLimbs.size() - 1) * 32 + (32 - __builtin_clz(FLimbs.back()));
    }
    bool IsZero() const { return FLimbs.empty(); }

    friend int Compare(const TBigUnsigned& a, const TBigUnsigned& b) {
        if (a.FLimbs.size() != b.FLimbs.size()) return a.FLimbs.size() < b.FLimbs.size() ? -1 : 1;
        for (std::size_t i = a.FLimbs.size(); i-- > 0;)
            if (a.FLimbs[i] != b.FLimbs[i]) return a.FLimbs[i] < b.FLimbs[i] ? -1 : 1;
        return 0;
    }

private:
    bool Bit(std::int64_t bit) const {
        std::size_t limb = static_cast<std::size_t>(bit / 32);
        return limb < FLimbs.size() && ((FLimbs[limb] >> (bit % 32)) & 1) != 0;
    }

    void Trim() {
        while (!FLimbs.empty() && FLimbs.back() == 0) FLimbs.pop_back();
    }

    std::vector<std::uint32_t> FLimbs;
};

// Divides numerator by denominator when the quotient is known to be below 2^bits (bits at most 64); the
// numerator becomes the remainder. Returns the quotient.
std::uint64_t DivideSmallQuotient(TBigUnsigned& numerator, TBigUnsigned denominator, int bits) {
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
        for (; i < text.size() && IsDigit(text[i]); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), ExponentBound);
        decimal.Exponent += negativeExponent ? -exponent : exponent;
    }
    if (i != text.size()) return false;
    if (decimal.Digits.empty()) decimal.Exponent = 0;
    else decimal.Exponent += pendingZeros;
    return true;
}

TBigUnsigned DigitsValue(const std::string& digits) {
    TBigUnsigned value;
    std::size_t i = 0;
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

#ifdef __SIZEOF_INT128__
using TUInt128 = unsigned __int128;

int BitLength128(TUInt128 value) {
    auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) return 128 - __builtin_clzll(high);
    auto low = static_cast<std::uint64_t>(value);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// Rounds value * 2^exponent (sticky: more nonzero bits lie below value) to the format's precision. Only for
// values far inside the range of normal numbers of every format. False when value has too few bits to round
// with the sticky bits behind it.
bool RoundBits(TUInt128 value, std::int64_t exponent, bool sticky, int precision, TRounded& rounded) {
    int length = BitLength128(value);
    int drop = length - precision;
    if (drop <= 0) {
        if (sticky) return false;
        rounded.Significand = static_cast<std::uint64_t>(value) << -drop;
        rounded.Exponent = exponent + drop;
        return true;
    }
    auto significand = static_cast<std::uint64_t>(value >> drop);
    TUInt128 rest = value & ((TUInt128(1) << drop) - 1), half = TUInt128(1) << (drop - 1);
    bool up = rest > half || (rest == half && (sticky || (significand & 1) != 0));
    rounded.Exponent = exponent + drop;
    if (up && ++significand == (precision == 64 ? 0 : std::uint64_t(1) << precision)) {
        significand = std::uint64_t(1) << (precision - 1);
        ++rounded.Exponent;
    }
    rounded.Significand = significand;
    return true;
}

// The exact short way for up to 19 digits and a decimal exponent from -18 to 19, the notations that the text
// writer uses: one 128-bit product, or one quotient with its remainder; 10^18 leaves the quotient 65 bits at least.
bool RoundSmall(const TDecimal& decimal, const TBinaryFormat& format, TRounded& rounded) {
    if (decimal.Digits.size() > 19 || decimal.Exponent < -18 || decimal.Exponent > 19) return false;
    std::uint64_t digits = 0;
    for (char c : decimal.Digits) digits = digits * 10 + std::uint64_t(c - '0');
    std::uint64_t scale = 1;
    for (std::int64_t i = decimal.Exponent < 0 ? -decimal.Exponent : decimal.Exponent; i > 0; --i) scale *= 10;
    if (decimal.Exponent >= 0) return RoundBits(TUInt128(digits) * scale, 0, false, format.Precision, rounded);
    int shift = 128 - (64 - __builtin_clzll(digits));
    TUInt128 numerator = TUInt128(digits) << shift;
    return RoundBits(numerator / scale, -shift, numerator % scale != 0, format.Precision, rounded);
}
#else
bool RoundSmall(const TDecimal&, const TBinaryFormat&, TRounded&) { return false; }
#endif

// Adds one unit in the last place; a carry out of the significand moves the exponent up. False beyond the range.
bool RoundUp(std::uint64_t& significand, std::int64_t& quantum, const TBinaryFormat& format) {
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
        rounded.Significand = m.BitsFrom(0, static_cast<int>(length)) << -drop;
        rounded.Exponent = exponent + drop;
        return true;
    }
    std::uint64_t significand = m.BitsFrom(drop, format.Precision);
    bool half = m.BitsFrom(drop - 1, 1) != 0;
    bool sticky = m.AnyBitBelow(drop - 1);
    std::int64_t quantum = exponent + drop;
    if (half && (sticky || (significand & 1) != 0) && !RoundUp(significand, quantum, format)) return false;
    rounded.Significand = significand;
    rounded.Exponent = quantum;
    return true;
}

// Rounds Digits * 10^Exponent to nearest, ties to even; false when it lies beyond the format's range.
bool RoundToFormat(const TDecimal& decimal, const TBinaryFormat& format, TRounded& rounded) {
    if (decimal.Digits.empty()) return true;
    if (RoundSmall(decimal, format, rounded)) return true;
    std::int64_t magnitude = std::int64_t(decimal.Digits.size()) + decimal.Exponent;
    // The widest format holds less than 10^4933 and nothing at or below 10^-4952 rounds to anything but zero.
    if (magnitude > 4940) return false;
    if (magnitude < -4960) return true;
    TBigUnsigned numerator = DigitsValue(decimal.Digits), denominator(1);
    if (decimal.Exponent >= 0) {
        numerator.MultiplyPow5(decimal.Exponent);
        return RoundInteger(numerator, decimal.Exponent, format, rounded);
    }
    denominator.MultiplyPow5(-decimal.Exponent);
    // The value is numerator / denominator * 2^Exponent; find the power of two of its leading bit exactly.
    std::int64_t estimate = numerator.BitLength() - denominator.BitLength();
    TBigUnsigned scaledNumerator = numerator, scaledDenominator = denominator;
    if (estimate >= 0) scaledDenominator.ShiftLeft(estimate);
    else scaledNumerator.ShiftLeft(-estimate);
    std::int64_t leading = (Compare(scaledNumerator, scaledDenominator) >= 0 ? estimate : estimate - 1) + decimal.Exponent;
    if (leading > format.MaxExponent) return false;
    std::int64_t quantum = std::max<std::int64_t>(leading, format.MinExponent) - format.Precision + 1;
    std::int64_t shift = decimal.Exponent - quantum;
    if (shift >= 0) numerator.ShiftLeft(shift);
    else denominator.ShiftLeft(-shift);
    std::uint64_t significand = DivideSmallQuotient(numerator, denominator, format.Precision);
    int half = CompareHalf(numerator, denominator);
    if ((half > 0 || (half == 0 && (significand & 1) != 0)) && !RoundUp(significand, quantum, format)) return false;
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
    if (rounded.Significand >= hidden) {
        std::uint64_t biased = std::uint64_t(rounded.Exponent + fractionBits + format.MaxExponent);
        bits |= biased << fractionBits;
    }
    int signBit = format.Precision == 24 ? 31 : 63;
    if (negative) bits |= std::uint64_t(1) << signBit;
    return bits;
}

std::int64_t CurrencyCount(std::uint64_t count, bool negative, std::string_view text) {
    constexpr std::uint64_t Largest = std::uint64_t(INT64_MAX);
    // The text writer gives a count to 15 significant digits, so the largest counts come back as
    // 9.22337203685478E18, a little beyond the 64-bit range: those take the range's end.
    constexpr std::uint64_t LargestWritten = 9223372036854780000ull;
    if (count > Largest + (negative ? 1 : 0)) {
        if (count > LargestWritten) InvalidFloat(text);
        return negative ? INT64_MIN : INT64_MAX;
    }
    if (!negative) return static_cast<std::int64_t>(count);
    return count == Largest + 1 ? INT64_MIN : -static_cast<std::int64_t>(count);
}

// The text writer rounds the largest finite value of a format up to its 16 (extended) or 15 (single, date)
// significant digits, a little beyond the format's range; a value up to that reads back as the largest one.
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

constexpr TBinaryFormat ExtendedFormat{64, -16382, 16383};
constexpr TBinaryFormat DoubleFormat{53, -1022, 1023};
constexpr TBinaryFormat SingleFormat{24, -126, 127};

} // namespace

namespace FloatParseReference {

TExtended ParseExtended(std::string_view text) {
    TDecimal decimal = DecimalOrFail(text);
    TRounded rounded;
    if (!RoundToFormat(decimal, ExtendedFormat, rounded)) {
        if (!AtMostWrittenLargest(decimal, "1189731495357232", 4933)) InvalidFloat(text);
        return TExtended{0xFFFFFFFFFFFFFFFFull, static_cast<std::uint16_t>(decimal.Negative ? 0xFFFE : 0x7FFE)};
    }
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
    if (!RoundToFormat(decimal, DoubleFormat, rounded)) {
        if (!AtMostWrittenLargest(decimal, "179769313486232", 309)) InvalidFloat(text);
        return decimal.Negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    std::uint64_t bits = PackIeee(rounded, DoubleFormat, decimal.Negative);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float ParseSingle(std::string_view text) {
    TDecimal decimal = DecimalOrFail(text);
    TRounded rounded;
    if (!RoundToFormat(decimal, SingleFormat, rounded)) {
        if (!AtMostWrittenLargest(decimal, "340282346638529", 39)) InvalidFloat(text);
        return decimal.Negative ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    }
    auto bits = static_cast<std::uint32_t>(PackIeee(rounded, SingleFormat, decimal.Negative));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::int64_t ParseCurrency(std::string_view text) {
    TDecimal decimal = DecimalOrFail(text);
    if (decimal.Digits.empty()) return 0;
    // 2^64 has 20 digits: anything longer is out of range at once.
    std::int64_t magnitude = std::int64_t(decimal.Digits.size()) + decimal.Exponent;
    if (magnitude > 20) InvalidFloat(text);
    // Below 0.1 the count rounds to 0, however many digits follow.
    if (magnitude < 0) return 0;
#ifdef __SIZEOF_INT128__
    // Up to 19 digits and a scale up to 10^19, as the text writer gives: exact in 128 bits.
    if (decimal.Digits.size() <= 19 && decimal.Exponent >= -19 && decimal.Exponent <= 19) {
        std::uint64_t digits = 0;
        for (char c : decimal.Digits) digits = digits * 10 + std::uint64_t(c - '0');
        std::uint64_t scale = 1;
        for (std::int64_t i = decimal.Exponent < 0 ? -decimal.Exponent : decimal.Exponent; i > 0; --i) scale *= 10;
        std::uint64_t count;
        if (decimal.Exponent >= 0) {
            TUInt128 product = TUInt128(digits) * scale;
            if (product >> 64 != 0) InvalidFloat(text);
            count = static_cast<std::uint64_t>(product);
        } else {
            count = digits / scale;
            // Halves round away from zero; the count stays below 2^64 as the digits do.
            if ((digits % scale) * TUInt128(2) >= scale) ++count;
        }
        return CurrencyCount(count, decimal.Negative, text);
    }
#endif
    TBigUnsigned numerator = DigitsValue(decimal.Digits), denominator(1);
    if (decimal.Exponent >= 0) {
        numerator.MultiplyPow5(decimal.Exponent);
        numerator.ShiftLeft(decimal.Exponent);
    } else {
        denominator.MultiplyPow5(-decimal.Exponent);
        denominator.ShiftLeft(-decimal.Exponent);
    }
    TBigUnsigned bound = denominator;
    bound.ShiftLeft(64);
    if (Compare(numerator, bound) >= 0) InvalidFloat(text);
    std::uint64_t count = DivideSmallQuotient(numerator, denominator, 64);
    if (CompareHalf(numerator, denominator) >= 0) {
        if (count == UINT64_MAX) InvalidFloat(text);
        ++count;
    }
    return CurrencyCount(count, decimal.Negative, text);
}

} // namespace FloatParseReference
