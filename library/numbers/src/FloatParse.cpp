#include "paneldesc/numbers/FloatParse.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/numbers/DecimalExact.h"
#include "paneldesc/numbers/DecimalFast.h"
#include "paneldesc/numbers/DecimalScan.h"

#include <cstring>
#include <limits>

namespace {

[[noreturn]] void InvalidFloat(std::string_view text) { throw EConvertError(Format(Messages::SInvalidFloat, {text})); }

TDecimalHead HeadOrFail(std::string_view text) {
    TDecimalHead head;
    if (!ScanDecimal(text, head)) InvalidFloat(text);
    return head;
}

TDecimal DecimalOrFail(std::string_view text) {
    TDecimal decimal;
    if (!ParseDecimal(text, decimal)) InvalidFloat(text);
    return decimal;
}

// Nearly every number is decided by the fast path; the rest take every digit into account.
bool Round(std::string_view text, const TDecimalHead& head, const TBinaryFormat& format, TRounded& rounded) {
    if (head.Mantissa == 0 || RoundFast(head, format, rounded)) return true;
    rounded = TRounded{};
    return RoundToFormat(DecimalOrFail(text), format, rounded);
}

// The text writer rounds the largest finite value of a format up to its 16 (extended) or 15 (single, date)
// significant digits, a little beyond the format's range; a value up to that reads back as the largest one.
void LargestOrFail(std::string_view text, std::string_view largestDigits, std::int64_t largestMagnitude) {
    if (!AtMostWrittenLargest(DecimalOrFail(text), largestDigits, largestMagnitude)) InvalidFloat(text);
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

#ifdef __SIZEOF_INT128__
// Up to 19 digits and a scale up to 10^19, as the text writer gives: exact in 128 bits. False for other heads.
bool CurrencyCountShort(const TDecimalHead& head, std::string_view text, std::uint64_t& count) {
    if (head.Truncated || head.Exponent < -19 || head.Exponent > 19) return false;
    std::uint64_t scale = 1;
    for (std::int64_t i = head.Exponent < 0 ? -head.Exponent : head.Exponent; i > 0; --i) scale *= 10;
    if (head.Exponent >= 0) {
        unsigned __int128 product = static_cast<unsigned __int128>(head.Mantissa) * scale;
        if (product >> 64 != 0) InvalidFloat(text);
        count = static_cast<std::uint64_t>(product);
        return true;
    }
    count = head.Mantissa / scale;
    // Halves round away from zero; the count stays below 2^64 as the mantissa does.
    if ((head.Mantissa % scale) * static_cast<unsigned __int128>(2) >= scale) ++count;
    return true;
}
#else
bool CurrencyCountShort(const TDecimalHead&, std::string_view, std::uint64_t&) { return false; }
#endif

// An IEEE 754 interchange format: its bits, and the largest finite value as the text writer gives it.
template <typename Float> struct TIeeeFormat;
template <> struct TIeeeFormat<double> {
    using Bits = std::uint64_t;
    static constexpr const TBinaryFormat& Format = DoubleFormat;
    static constexpr std::string_view LargestDigits = "179769313486232";
    static constexpr std::int64_t LargestMagnitude = 309;
};
template <> struct TIeeeFormat<float> {
    using Bits = std::uint32_t;
    static constexpr const TBinaryFormat& Format = SingleFormat;
    static constexpr std::string_view LargestDigits = "340282346638529";
    static constexpr std::int64_t LargestMagnitude = 39;
};

template <typename Float> Float ParseIeee(const TDecimalHead& head, std::string_view text) {
    using Ieee = TIeeeFormat<Float>;
    TRounded rounded;
    if (!Round(text, head, Ieee::Format, rounded)) {
        LargestOrFail(text, Ieee::LargestDigits, Ieee::LargestMagnitude);
        return head.Negative ? -std::numeric_limits<Float>::max() : std::numeric_limits<Float>::max();
    }
    auto bits = static_cast<typename Ieee::Bits>(PackIeee(rounded, Ieee::Format, head.Negative));
    Float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

TExtended ParseExtended(const TDecimalHead& head, std::string_view text) {
    TRounded rounded;
    if (!Round(text, head, ExtendedFormat, rounded)) {
        LargestOrFail(text, "1189731495357232", 4933);
        return TExtended{0xFFFFFFFFFFFFFFFFull, static_cast<std::uint16_t>(head.Negative ? 0xFFFE : 0x7FFE)};
    }
    TExtended value;
    value.Significand = rounded.Significand;
    std::uint16_t sign = head.Negative ? 0x8000 : 0;
    // Denormals carry the biased exponent 0; normal values have the integer bit set.
    std::int64_t biased = rounded.Significand >> 63 ? rounded.Exponent + 63 + 16383 : 0;
    value.SignExponent = static_cast<std::uint16_t>(sign | biased);
    return value;
}

double ParseDouble(const TDecimalHead& head, std::string_view text) { return ParseIeee<double>(head, text); }

float ParseSingle(const TDecimalHead& head, std::string_view text) { return ParseIeee<float>(head, text); }

std::int64_t ParseCurrency(const TDecimalHead& head, std::string_view text) {
    if (head.Mantissa == 0) return 0;
    std::uint64_t count = 0;
    if (!CurrencyCountShort(head, text, count) && !CurrencyCountExactly(DecimalOrFail(text), count)) InvalidFloat(text);
    return CurrencyCount(count, head.Negative, text);
}

TExtended ParseExtended(std::string_view text) { return ParseExtended(HeadOrFail(text), text); }

double ParseDouble(std::string_view text) { return ParseDouble(HeadOrFail(text), text); }

float ParseSingle(std::string_view text) { return ParseSingle(HeadOrFail(text), text); }

std::int64_t ParseCurrency(std::string_view text) { return ParseCurrency(HeadOrFail(text), text); }
