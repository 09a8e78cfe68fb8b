/*
 * Turns extended floats and 64-bit integers into decimal text, either with 18 fixed decimals or in
 * a general layout that picks positional or exponent notation. A value is expanded to decimal
 * digits, then cut by RoundDigits, and only then laid out, since rounding can raise the decimal
 * exponent on which the layout depends. The digits stand for 0.d0d1d2... times 10^Exponent, so
 * 12.5 is 1, 2, 5 with Exponent 2. NaN and infinities are written before any digits are made.
 */
#include "FloatFormat.h"

#include "DecimalDigits.h"

#include <algorithm>

namespace {
constexpr int FixedSignificantDigits = 16;
constexpr int FixedDecimals = 18;
// The extended value is Significand * 2^(max(biased exponent, 1) - ExtendedShift).
constexpr int ExtendedShift = 16383 + 63;

struct TRounded {
    bool Negative = false;
    TDecimalDigits Decimal;
    // Zero is an empty digit list; this holds once RoundDigits has dropped the trailing zeros.
    bool IsZero() const { return Decimal.Count == 0; }
};

// Keeps `keep` leading digits (none when keep <= 0), rounding half away from zero; drops trailing zeros.
void RoundDigits(TDecimalDigits& d, int keep) {
    if (keep < d.Count) {
        // Only the first dropped digit decides. With keep 0, a leading digit of 5 or more still
        // rounds up to one unit of the last place; with a negative keep the value is below a tenth
        // of that unit and vanishes.
        bool up = keep >= 0 && d.Digits[keep] >= 5;
        d.Count = std::max(keep, 0);
        if (up) {
            int i = d.Count - 1;
            while (i >= 0 && d.Digits[i] == 9) --i;
            // All kept digits were nines, or none were kept: 9.96 cut to two digits becomes a
            // single 1 with Exponent 2, which is 10.
            if (i < 0) {
                d.Digits[0] = 1;
                d.Count = 1;
                ++d.Exponent;
            } else {
                ++d.Digits[i];
                d.Count = i + 1;
            }
        }
    }
    while (d.Count > 0 && d.Digits[d.Count - 1] == 0) --d.Count;
    if (d.Count == 0) d.Exponent = 0;
}

TRounded ExactDigits(const TExtended& value) {
    TRounded r;
    r.Negative = value.Negative();
    // Biased exponents 0 and 1 share one scale, hence the max for denormals.
    int exponent = std::max(value.BiasedExponent(), 1) - ExtendedShift;
    r.Decimal = LeadingDecimalDigits(value.Significand, exponent);
    return r;
}

// Returns true when the value is not finite, after writing it.
bool AppendNonFinite(std::string& out, const TExtended& value) {
    if (value.IsNaN()) {
        out += "NAN";
        return true;
    }
    if (value.IsInfinite()) {
        out += value.Negative() ? "-INF" : "INF";
        return true;
    }
    return false;
}

char DigitAt(const TDecimalDigits& d, int index) {
    return index >= 0 && index < d.Count ? char('0' + d.Digits[index]) : '0';
}

void AppendExponent(std::string& out, int exponent) {
    out += 'E';
    if (exponent < 0) out += '-';
    unsigned magnitude = exponent < 0 ? unsigned(-exponent) : unsigned(exponent);
    char reversed[12];
    int count = 0;
    do {
        reversed[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) out += reversed[--count];
}

// The layout of an already rounded value with at most `precision` digits.
void AppendGeneralLayout(std::string& out, const TRounded& r, int precision) {
    const TDecimalDigits& d = r.Decimal;
    if (r.IsZero()) {
        out += '0';
        return;
    }
    if (r.Negative) out += '-';
    int e = d.Exponent;
    // 0.000123 has e = -3 and stays positional, while 0.0000123 has e = -4 and becomes 1.23E-5. Up
    // to e = precision, missing whole digits are filled with zeros by DigitAt.
    if (e >= -3 && e <= precision) {
        if (e <= 0) out += '0';
        for (int i = 0; i < e; ++i) out += DigitAt(d, i);
        if (d.Count > e) {
            out += '.';
            out.append(e < 0 ? std::size_t(-e) : 0, '0');
            for (int i = std::max(e, 0); i < d.Count; ++i) out += DigitAt(d, i);
        }
        return;
    }
    out += DigitAt(d, 0);
    if (d.Count > 1) {
        out += '.';
        for (int i = 1; i < d.Count; ++i) out += DigitAt(d, i);
    }
    AppendExponent(out, e - 1);
}
} // namespace

void AppendFixedFloat(std::string& out, const TExtended& value) {
    if (AppendNonFinite(out, value)) return;
    TRounded r = ExactDigits(value);
    TDecimalDigits& d = r.Decimal;
    RoundDigits(d, std::min(FixedSignificantDigits, d.Exponent + FixedDecimals));
    // Tested after rounding: 9999999999999999.9 starts with Exponent 16, carries to 17 and comes
    // out as 1E16.
    if (d.Exponent > FixedSignificantDigits) {
        AppendGeneralLayout(out, r, FixedSignificantDigits);
        return;
    }
    if (r.Negative && !r.IsZero()) out += '-';
    if (d.Exponent <= 0) out += '0';
    for (int i = 0; i < d.Exponent; ++i) out += DigitAt(d, i);
    out += '.';
    for (int place = 1; place <= FixedDecimals; ++place) out += DigitAt(d, d.Exponent + place - 1);
}

void AppendGeneralFloat(std::string& out, const TExtended& value, int precision) {
    if (AppendNonFinite(out, value)) return;
    TRounded r = ExactDigits(value);
    RoundDigits(r.Decimal, precision);
    AppendGeneralLayout(out, r, precision);
}

void AppendGeneralInteger(std::string& out, std::int64_t value, int precision) {
    TRounded r;
    r.Negative = value < 0;
    // Negating in unsigned arithmetic also works for INT64_MIN, whose magnitude 2^63 does not fit
    // in int64_t.
    std::uint64_t magnitude = r.Negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    r.Decimal = LeadingDecimalDigits(magnitude);
    RoundDigits(r.Decimal, precision);
    AppendGeneralLayout(out, r, precision);
}

std::string FormatFixedFloat(const TExtended& value) {
    std::string out;
    AppendFixedFloat(out, value);
    return out;
}

std::string FormatGeneralFloat(const TExtended& value, int precision) {
    std::string out;
    AppendGeneralFloat(out, value, precision);
    return out;
}

std::string FormatGeneralInteger(std::int64_t value, int precision) {
    std::string out;
    AppendGeneralInteger(out, value, precision);
    return out;
}
