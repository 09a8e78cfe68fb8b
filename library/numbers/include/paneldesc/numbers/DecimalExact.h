#pragma once
// Exact decimal-to-binary rounding with big numbers: slow, but right for any number of digits and any exponent.

#include <cstdint>
#include <string>
#include <string_view>

// A decimal number: Digits (no leading or trailing zeros; empty for zero) times 10^Exponent.
struct TDecimal {
    bool Negative = false;
    std::string Digits;
    std::int64_t Exponent = 0;
};

// A binary floating format: significand bits (with the leading one), and the exponent range of normal values.
struct TBinaryFormat {
    int Precision;
    int MinExponent;
    int MaxExponent;
};

inline constexpr TBinaryFormat ExtendedFormat{64, -16382, 16383};
inline constexpr TBinaryFormat DoubleFormat{53, -1022, 1023};
inline constexpr TBinaryFormat SingleFormat{24, -126, 127};

// The value rounded to a format: Significand * 2^Exponent with Significand below 2^Precision; a significand
// without its leading bit is a denormal (or zero) at the format's smallest exponent.
struct TRounded {
    std::uint64_t Significand = 0;
    std::int64_t Exponent = 0;

    friend bool operator==(const TRounded&, const TRounded&) = default;
};

// Reads the notation of FloatParse.h; false for any other text.
bool ParseDecimal(std::string_view text, TDecimal& decimal);
// Rounds Digits * 10^Exponent to nearest, ties to even; false when it lies beyond the format's range.
bool RoundToFormat(const TDecimal& decimal, const TBinaryFormat& format, TRounded& rounded);
// The value is at most largestDigits * 10^(largestMagnitude - its digit count).
bool AtMostWrittenLargest(const TDecimal& decimal, std::string_view largestDigits, std::int64_t largestMagnitude);
// The magnitude rounded to a whole count with halves up; false when the count is 2^64 or more.
bool CurrencyCountExactly(const TDecimal& decimal, std::uint64_t& count);
