#include "paneldesc/numbers/FloatFormat.h"

#include "paneldesc/numbers/DecimalDigits.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
constexpr int FixedSignificantDigits = 16;
constexpr int FixedDecimals = 18;
// The extended value is Significand * 2^(max(biased exponent, 1) - ExtendedShift).
constexpr int ExtendedShift = 16383 + 63;

struct TRounded {
    bool Negative = false;
    TDecimalDigits Decimal;
    bool IsZero() const { return Decimal.Count == 0; }
};

// Keeps `keep` leading digits (none when keep <= 0), rounding half away from zero; drops trailing zeros.
void RoundDigits(TDecimalDigits& d, int keep) {
    if (keep < d.Count) {
        bool up = keep >= 0 && d.Digits[keep] >= 5;
        d.Count = std::max(keep, 0);
        if (up) {
            int i = d.Count - 1;
            while (i >= 0 && d.Digits[i] == 9) --i;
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

template <std::size_t N> char* PutText(char* p, const char (&text)[N]) {
    std::memcpy(p, text, N - 1);
    return p + (N - 1);
}

TRounded ExactDigits(const TExtended& value) {
    TRounded r;
    r.Negative = value.Negative();
    int exponent = std::max(value.BiasedExponent(), 1) - ExtendedShift;
    r.Decimal = LeadingDecimalDigits(value.Significand, exponent);
    return r;
}

// Stores the text of a value that is not finite and returns its end, or returns nullptr for a finite value.
char* PutNonFinite(char* p, const TExtended& value) {
    if (value.IsNaN()) return PutText(p, "NAN");
    if (value.IsInfinite()) return value.Negative() ? PutText(p, "-INF") : PutText(p, "INF");
    return nullptr;
}

// The digits as characters, with zeros on both sides: DigitText(d).At(i) is digit i, '0' before the first and
// beyond the known ones.
class TDigitText {
public:
    explicit TDigitText(const TDecimalDigits& d) {
        static constexpr char Zeros[TDecimalDigits::Capacity + 1] = "00000000000000000000";
        std::memset(FText, '0', sizeof FText);
        for (int i = 0; i < TDecimalDigits::Capacity; ++i) FText[Before + i] = static_cast<char>('0' + d.Digits[i]);
        std::memcpy(FText + Before + d.Count, Zeros, TDecimalDigits::Capacity);
    }
    char At(int index) const { return FText[Before + index]; }
    // The digits from index first up to (not including) last, which lie at most Reach apart and between -Before
    // and Capacity + 24; stores Reach bytes.
    char* Put(char* p, int first, int last) const {
        std::memcpy(p, FText + Before + first, Reach);
        return p + (last - first);
    }
    static constexpr int Reach = 40;

private:
    static constexpr int Before = 24;
    char FText[Before + TDecimalDigits::Capacity + 24 + Reach] = {};
};

char* PutExponent(char* p, int exponent) {
    *p++ = 'E';
    *p = '-';
    p += exponent < 0;
    unsigned magnitude = exponent < 0 ? unsigned(-exponent) : unsigned(exponent);
    // Most exponents have one to three digits: stored as one word, without a branch on their number.
    if (magnitude < 1000) {
        const unsigned count = 1 + (magnitude >= 10) + (magnitude >= 100);
        const std::uint32_t digits = (magnitude / 100) | (magnitude / 10 % 10) << 8 | (magnitude % 10) << 16;
        const std::uint32_t chars = (digits | 0x303030u) >> (8 * (3 - count));
        std::memcpy(p, &chars, sizeof chars);
        return p + count;
    }
    char reversed[12];
    int count = 0;
    do {
        reversed[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) *p++ = reversed[--count];
    return p;
}

// The layout of an already rounded value with at most `precision` digits.
char* PutGeneralLayout(char* p, const TRounded& r, int precision) {
    const TDecimalDigits& d = r.Decimal;
    if (r.IsZero()) {
        *p++ = '0';
        return p;
    }
    if (r.Negative) *p++ = '-';
    const TDigitText digits(d);
    int e = d.Exponent;
    if (e >= -3 && e <= precision) {
        if (e <= 0) *p++ = '0';
        p = digits.Put(p, 0, std::max(e, 0));
        if (d.Count > e) {
            *p++ = '.';
            for (int i = e; i < 0; ++i) *p++ = '0';
            p = digits.Put(p, std::max(e, 0), d.Count);
        }
        return p;
    }
    *p++ = digits.At(0);
    if (d.Count > 1) {
        *p++ = '.';
        p = digits.Put(p, 1, d.Count);
    }
    return PutExponent(p, e - 1);
}

using TUInt128 = unsigned __int128;

inline void StoreChars(char* p, std::uint64_t chars) { std::memcpy(p, &chars, sizeof chars); }

constexpr std::uint64_t EightZeroChars = 0x3030303030303030ull;
constexpr int NonFiniteExponent = 0x7FFF;

// The 16 characters of the first digits of a value below 10^16, in two words, with the point put in after `count`
// of them (1 to 16): the first 16 characters of the result, and the 17th.
struct TPointed {
    TUInt128 Head;
    char Last;
};

inline TPointed InsertPoint(std::uint64_t high, std::uint64_t low, int count) {
    const TUInt128 text = high | TUInt128(low) << 64;
    const int shift = 8 * count;
    const TUInt128 before = ((TUInt128(1) << (shift - 1)) << 1) - 1;
    const TUInt128 head = (text & before) | ((TUInt128('.') << (shift - 1)) << 1) | ((text & ~before) << 8);
    return {head, count == 16 ? '.' : static_cast<char>(low >> 56)};
}

inline char* PutPointed(char* p, const TPointed& pointed) {
    StoreChars(p, static_cast<std::uint64_t>(pointed.Head));
    StoreChars(p + 8, static_cast<std::uint64_t>(pointed.Head >> 64));
    p[16] = pointed.Last;
    return p;
}

// The general form from the value's first 17 digits, cut off, and its decimal exponent, for a precision of 1 to
// 16 digits, built in registers like the fixed form; a value of 0 is zero.
char* PutGeneralDigits(char* p, bool negative, std::uint64_t digits, int exponent, int precision) {
    if (digits == 0) {
        *p = '0';
        return p + 1;
    }
    // The precisions in use divide by constants.
    const std::uint64_t scaled = precision == 16   ? digits
                                 : precision == 15 ? digits / 10
                                                   : digits / TenPowers[16 - precision];
    std::uint64_t kept = scaled / 10 + (scaled % 10 >= 5);
    if (kept == TenPowers[precision]) {
        kept = TenPowers[precision - 1];
        ++exponent;
    }
    // As 16 digits with the first one not 0, and the count of them up to the last that is not 0.
    kept *= TenPowers[16 - precision];
    const auto [high, low] = SixteenDigitChars(kept);
    const std::uint64_t lowDigits = low ^ EightZeroChars;
    const int count =
        lowDigits != 0 ? 16 - std::countl_zero(lowDigits) / 8 : 8 - std::countl_zero(high ^ EightZeroChars) / 8;
    *p = '-';
    p += negative;
    if (exponent >= -3 && exponent <= 0) {
        StoreChars(p, 0x303030302E30ull);
        StoreChars(p + 2 - exponent, high);
        StoreChars(p + 10 - exponent, low);
        return p + 2 - exponent + count;
    }
    if (exponent > 0 && exponent <= precision) {
        if (count <= exponent) {
            StoreChars(p, high);
            StoreChars(p + 8, low);
            return p + exponent;
        }
        PutPointed(p, InsertPoint(high, low, exponent));
        return p + count + 1;
    }
    PutPointed(p, InsertPoint(high, low, 1));
    return PutExponent(p + (count > 1 ? count + 1 : 1), exponent - 1);
}

// The fixed form from the value's first 17 digits, cut off, and its decimal exponent, built in registers: the
// kept digits are rounded as an integer and stored as two words of eight characters. A value with more than 16
// digits before the point takes the general form.
char* PutFixedDigits(char* p, bool negative, std::uint64_t digits, int exponent) {
    if (exponent > FixedSignificantDigits)
        return PutGeneralDigits(p, negative, digits, exponent, FixedSignificantDigits);
    int keep = std::min(FixedSignificantDigits, exponent + FixedDecimals);
    std::uint64_t kept = 0;
    if (keep >= 0) {
        // keep + 1 digits, the last one deciding the rounding.
        const std::uint64_t scaled = keep == FixedSignificantDigits ? digits : digits / TenPowers[16 - keep];
        kept = scaled / 10 + (scaled % 10 >= 5);
        if (kept == TenPowers[keep]) {
            ++exponent;
            if (keep == FixedSignificantDigits)
                kept = TenPowers[keep - 1];
            else
                ++keep;
        }
    }
    if (kept == 0) {
        exponent = 0;
        keep = FixedSignificantDigits;
    }
    if (exponent > FixedSignificantDigits)
        return PutGeneralDigits(p, negative, digits, exponent - 1, FixedSignificantDigits);
    *p = '-';
    p += negative && kept != 0;
    const auto [high, low] = SixteenDigitChars(kept);
    if (exponent <= 0) {
        // "0." and 18 decimals, the last of the 16 digits (leading zeros included) at the last place it reaches.
        p[0] = '0';
        p[1] = '.';
        StoreChars(p + 2, EightZeroChars);
        StoreChars(p + 10, EightZeroChars);
        StoreChars(p + 18, EightZeroChars);
        char* first = p + keep - exponent - 14;
        StoreChars(first, high);
        StoreChars(first + 8, low);
        return p + 2 + FixedDecimals;
    }
    // All 16 digits with the point put in after `exponent` of them, then zeros up to 18 decimals.
    PutPointed(p, InsertPoint(high, low, exponent));
    StoreChars(p + 17, EightZeroChars);
    StoreChars(p + 25, EightZeroChars);
    StoreChars(p + 33, EightZeroChars);
    return p + exponent + 1 + FixedDecimals;
}

template <typename Put> void AppendVia(std::string& out, Put put) {
    char buffer[MaxFloatText];
    static_assert(MaxFloatText >= 20 + TDigitText::Reach);
    out.append(buffer, put(buffer));
}
} // namespace

// A value below 2^-61, that is a biased exponent of at most this, is below half of the last of 18 decimals
// (5 * 10^-19) and so rounds to zero.
constexpr int MaxZeroAtEighteenDecimals = 16383 - 62;

char* PutFixedFloat(char* p, const TExtended& value) {
    if (value.BiasedExponent() <= MaxZeroAtEighteenDecimals) return PutText(p, "0.000000000000000000");
    if (value.BiasedExponent() != NonFiniteExponent) {
        std::uint64_t digits = 0;
        int exponent = 0;
        const int binaryExponent = std::max(value.BiasedExponent(), 1) - ExtendedShift;
        if (value.Significand == 0 || LeadingSeventeenDigits(value.Significand, binaryExponent, digits, exponent))
            if (char* end = PutFixedDigits(p, value.Negative(), digits, exponent)) return end;
    }
    if (char* end = PutNonFinite(p, value)) return end;
    TRounded r = ExactDigits(value);
    TDecimalDigits& d = r.Decimal;
    RoundDigits(d, std::min(FixedSignificantDigits, d.Exponent + FixedDecimals));
    if (d.Exponent > FixedSignificantDigits) return PutGeneralLayout(p, r, FixedSignificantDigits);
    if (r.Negative && !r.IsZero()) *p++ = '-';
    if (d.Exponent <= 0) *p++ = '0';
    const TDigitText digits(d);
    p = digits.Put(p, 0, std::max(d.Exponent, 0));
    *p++ = '.';
    return digits.Put(p, d.Exponent, d.Exponent + FixedDecimals);
}

char* PutGeneralFloat(char* p, const TExtended& value, int precision) {
    if (value.BiasedExponent() != NonFiniteExponent && precision >= 1 && precision <= 16) {
        std::uint64_t digits = 0;
        int exponent = 0;
        const int binaryExponent = std::max(value.BiasedExponent(), 1) - ExtendedShift;
        if (value.Significand == 0 || LeadingSeventeenDigits(value.Significand, binaryExponent, digits, exponent))
            return PutGeneralDigits(p, value.Negative(), digits, exponent, precision);
    }
    if (char* end = PutNonFinite(p, value)) return end;
    TRounded r = ExactDigits(value);
    RoundDigits(r.Decimal, precision);
    return PutGeneralLayout(p, r, precision);
}

char* PutGeneralInteger(char* p, std::int64_t value, int precision) {
    TRounded r;
    r.Negative = value < 0;
    std::uint64_t magnitude = r.Negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (precision >= 1 && precision <= 16) {
        std::uint64_t digits = 0;
        int exponent = 0;
        if (magnitude != 0) LeadingSeventeenDigits(magnitude, 0, digits, exponent);
        return PutGeneralDigits(p, r.Negative, digits, exponent, precision);
    }
    r.Decimal = LeadingDecimalDigits(magnitude);
    RoundDigits(r.Decimal, precision);
    return PutGeneralLayout(p, r, precision);
}

void AppendFixedFloat(std::string& out, const TExtended& value) {
    AppendVia(out, [&](char* p) { return PutFixedFloat(p, value); });
}

void AppendGeneralFloat(std::string& out, const TExtended& value, int precision) {
    AppendVia(out, [&](char* p) { return PutGeneralFloat(p, value, precision); });
}

void AppendGeneralInteger(std::string& out, std::int64_t value, int precision) {
    AppendVia(out, [&](char* p) { return PutGeneralInteger(p, value, precision); });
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
