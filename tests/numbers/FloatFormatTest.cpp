/*
 * Checks the text forms of extended floats and integers at two levels. Tables of fixed examples
 * pin down the edge cases, and long runs of random values are compared with references that build
 * the same text digit by digit. Those references start from LeadingDecimalDigits, which has its
 * own tests against known digits and the C library's printing, so a failure there should be looked
 * at first. The random generators have fixed seeds, so a failing case comes back on the next run.
 */
#include "paneldesc/numbers/FloatFormat.h"
#include "paneldesc/numbers/DecimalDigits.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace {
// The value is significand * 2^(biased exponent - 16383 - 63), with the sign in the top bit of
// signExponent. So 0xAAAAAAAAAAAAAAAB with 16381 is about 1.333 * 2^-2, one third.
TExtended Ext(std::uint64_t significand, std::uint16_t signExponent) { return TExtended{significand, signExponent}; }
// Values given this way keep the rounding of the double literal, which shows once more digits are
// asked for than the literal had.
TExtended D(double value) { return TExtended::FromDouble(value); }

constexpr double Infinity = std::numeric_limits<double>::infinity();
} // namespace

// Two limits meet here: at most sixteen significant digits and at most eighteen decimals, with
// zeros filling the rest. Two thirds ends in 6600 because the double is 0.66666666666666662...,
// whose seventeenth digit, 2, rounds down.
TEST(FloatFormat, FixedFormHasEighteenDecimalsOfSixteenSignificantDigits) {
    struct Case {
        const char* name;
        TExtended value;
        const char* text;
    };
    // The rows sit on both sides of each limit. 2^-60 is 8.7E-19 and rounds up to the last
    // decimal, while 2^-61 is 4.3E-19 and vanishes together with its sign. The row built from
    // 19999999999999999 << 9 is 9999999999999999.5, which carries to seventeen digits before the
    // point and so leaves the fixed form for 1E16.
    const Case cases[] = {
        {"one and a half", D(1.5), "1.500000000000000000"},
        {"minus two", D(-2), "-2.000000000000000000"},
        {"123.25", D(123.25), "123.250000000000000000"},
        {"one third as double", D(1.0 / 3.0), "0.333333333333333300"},
        {"one third as extended", Ext(0xAAAAAAAAAAAAAAABull, 16381), "0.333333333333333300"},
        {"two thirds", D(2.0 / 3.0), "0.666666666666666600"},
        {"minus one third", D(-1.0 / 3.0), "-0.333333333333333300"},
        {"0.1", D(0.1), "0.100000000000000000"},
        {"0.0001", D(0.0001), "0.000100000000000000"},
        {"zero", D(0), "0.000000000000000000"},
        {"negative zero", D(-0.0), "0.000000000000000000"},
        {"1E15 keeps sixteen digits before the point", D(1e15), "1000000000000000.000000000000000000"},
        {"a tie rounds away from zero", D(1000000000000000.5), "1000000000000001.000000000000000000"},
        {"a negative tie rounds away from zero", D(-1000000000000000.5), "-1000000000000001.000000000000000000"},
        {"below the tie rounds down", D(1000000000000000.25), "1000000000000000.000000000000000000"},
        {"2^-60 rounds up to the last decimal", D(std::ldexp(1.0, -60)), "0.000000000000000001"},
        {"2^-61 rounds to zero", D(std::ldexp(1.0, -61)), "0.000000000000000000"},
        {"just below 2^-61 rounds to zero", D(-std::nextafter(std::ldexp(1.0, -61), 0.0)), "0.000000000000000000"},
        {"6E-19 rounds up", D(6e-19), "0.000000000000000001"},
        {"a negative value that rounds to zero has no sign", D(-std::ldexp(1.0, -61)), "0.000000000000000000"},
        {"1E-18", D(1e-18), "0.000000000000000001"},
        {"smallest subnormal double", D(std::ldexp(1.0, -1074)), "0.000000000000000000"},
        {"1E20", D(1e20), "1E20"},
        {"1E16 needs seventeen digits", D(1e16), "1E16"},
        {"-1E20", D(-1e20), "-1E20"},
        {"rounding that carries into a seventeenth digit", Ext(19999999999999999ull << 9, 16383 + 63 - 9 - 1), "1E16"},
        {"a tie at the sixteenth digit in scientific form", Ext(10000000000000005ull << 10, 16383 + 63 - 10),
         "1.000000000000001E16"},
        {"largest double", D(std::numeric_limits<double>::max()), "1.797693134862316E308"},
        {"largest extended", Ext(0xFFFFFFFFFFFFFFFFull, 0x7FFE), "1.189731495357232E4932"},
        {"1.5E300", D(1.5e300), "1.5E300"},
        {"NaN", D(std::numeric_limits<double>::quiet_NaN()), "NAN"},
        {"infinity", D(Infinity), "INF"},
        {"minus infinity", D(-Infinity), "-INF"},
        {"extended NaN with the sign bit", Ext(0xC000000000000000ull, 0xFFFF), "NAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatFixedFloat(c.value), c.text);
    }
}

// Notation depends on the decimal exponent after rounding. 0.0001 is the smallest power of ten
// that stays fixed, and 1E15 turns scientific because it needs sixteen digits before the point
// where the precision allows fifteen.
TEST(FloatFormat, GeneralFormWithFifteenSignificantDigits) {
    struct Case {
        const char* name;
        TExtended value;
        const char* text;
    };
    const Case cases[] = {
        {"single nearest 0.1", D(0.1f), "0.100000001490116"},
        {"1.5", D(1.5), "1.5"},
        {"0.0001 stays fixed", D(0.0001), "0.0001"},
        {"0.00001 turns scientific", D(0.00001), "1E-5"},
        {"1.5E-5", D(1.5e-5), "1.5E-5"},
        {"0.001234", D(0.001234), "0.001234"},
        {"1E20", D(1e20), "1E20"},
        {"an exponent of two digits below zero", D(-1.5e-20), "-1.5E-20"},
        {"an exponent of three digits", D(1e100), "1E100"},
        {"an exponent of three digits below zero", D(2.5e-100), "2.5E-100"},
        {"zero", D(0), "0"},
        {"negative zero", D(-0.0), "0"},
        {"minus one and a quarter", D(-1.25), "-1.25"},
        {"fifteen digits before the point stay fixed", D(123456789012345.0), "123456789012345"},
        {"1E14 stays fixed", D(1e14), "100000000000000"},
        {"1E15 turns scientific", D(1e15), "1E15"},
        {"sixteen digits round to fifteen", D(1234567890123456.0), "1.23456789012346E15"},
        {"a date", D(45000.5), "45000.5"},
        {"one third", D(1.0 / 3.0), "0.333333333333333"},
        {"two thirds", D(2.0 / 3.0), "0.666666666666667"},
        {"a tie rounds away from zero", D(1000000000000000.5), "1E15"},
        {"smallest subnormal double", D(std::ldexp(1.0, -1074)), "4.94065645841247E-324"},
        {"smallest subnormal extended", Ext(1, 0), "3.64519953188247E-4951"},
        {"smallest normal extended", Ext(0x8000000000000000ull, 1), "3.36210314311209E-4932"},
        {"largest single", D(std::numeric_limits<float>::max()), "3.40282346638529E38"},
        {"NaN", D(std::numeric_limits<double>::quiet_NaN()), "NAN"},
        {"infinity", D(Infinity), "INF"},
        {"minus infinity", D(-Infinity), "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatGeneralFloat(c.value, 15), c.text);
    }
}

// Integers follow the same rules as floats: 1000000000000000 has sixteen digits and becomes 1E15.
// The smallest int64 is included because its magnitude does not fit in an int64.
TEST(FloatFormat, GeneralFormOfIntegers) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {15000, "15000"},
        {-15000, "-15000"},
        {0, "0"},
        {1, "1"},
        {123456789012345, "123456789012345"},
        {1000000000000000, "1E15"},
        {123456789012345678, "1.23456789012346E17"},
        {std::numeric_limits<std::int64_t>::max(), "9.22337203685478E18"},
        {std::numeric_limits<std::int64_t>::min(), "-9.22337203685478E18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatGeneralInteger(c.value, 15), c.text);
    }
}

// The three calls share one string, so a function that cleared or overwrote its output would lose
// the text before it.
TEST(FloatFormat, AppendsBehindWhatIsThere) {
    std::string out = "x = ";
    AppendFixedFloat(out, D(1.5));
    AppendGeneralFloat(out, D(1.5), 15);
    AppendGeneralInteger(out, 7, 15);
    EXPECT_EQ(out, "x = 1.500000000000000000"
                   "1.5"
                   "7");
}

// The digits are split in groups of four, each group on its own: every group's value at each of the four places,
// with the other places holding its complement, against the C library.
TEST(SixteenDigitChars, EveryGroupAtEveryPlace) {
    // High holds the first eight characters and Low the last eight, each with its first character
    // in the lowest byte. Shifting instead of copying memory makes the reading independent of the
    // machine's byte order.
    const auto text = [](const TDigitWords& words) {
        char chars[17] = {};
        for (int i = 0; i < 8; ++i) {
            chars[i] = static_cast<char>(words.High >> (8 * i));
            chars[8 + i] = static_cast<char>(words.Low >> (8 * i));
        }
        return std::string(chars, 16);
    };
    for (std::uint64_t group = 0; group < 10000; ++group) {
        for (int place = 0; place < 4; ++place) {
            std::uint64_t value = 0;
            // For group 12 at place 1 this builds 9987 0012 9987 9987. Four groups below 10000
            // keep the value under 10^16, so it has at most sixteen digits.
            for (int k = 0; k < 4; ++k) value = value * 10000 + (k == place ? group : 9999 - group);
            char expected[24];
            // The zero padding matters: a small group in the first place still has to yield
            // sixteen characters.
            std::snprintf(expected, sizeof expected, "%016llu", static_cast<unsigned long long>(value));
            // A fatal check, since one broken group could otherwise report thousands of failures.
            ASSERT_EQ(text(SixteenDigitChars(value)), expected);
        }
    }
}

// The result reads as 0.DIGITS * 10^Exponent: 2^-10 is 0.0009765625, hence 9765625 with exponent
// -3. Longer expansions are cut after twenty digits, not rounded, and zero has no digits and
// exponent 0 whatever its binary exponent.
TEST(LeadingDecimalDigits, ExactDigitsAndExponent) {
    struct Case {
        const char* name;
        std::uint64_t mantissa;
        int exponent;
        const char* digits;
        int decimalExponent;
    };
    const Case cases[] = {
        {"zero", 0, 100, "", 0},
        {"one", 1, 0, "1", 1},
        {"2^-1", 1, -1, "5", 0},
        {"2^-10", 1, -10, "9765625", -3},
        {"2^64", 1, 64, "18446744073709551616", 20},
        {"2^70 is cut after twenty digits", 1, 70, "11805916207174113034", 22},
        {"2^-60", 1, -60, "86736173798840354720", -18},
        {"3 * 2^-2", 3, -2, "75", 0},
        {"even mantissa", 12, -4, "75", 0},
        {"one third as double", 0x15555555555555ull, -54, "33333333333333331482", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDecimalDigits d = LeadingDecimalDigits(c.mantissa, c.exponent);
        std::string digits;
        // Digits holds numbers from 0 to 9, not characters.
        for (int i = 0; i < d.Count; ++i) digits += char('0' + d.Digits[i]);
        EXPECT_EQ(digits, c.digits);
        EXPECT_EQ(d.Exponent, c.decimalExponent);
    }
}

// The leading digits of values that a double holds, over its whole range, against the C library's exact printing.
TEST(LeadingDecimalDigits, AgreesWithTheCLibraryForDoubles) {
    struct Case {
        const char* name;
        double value;
    };
    const Case cases[] = {
        {"1E300", 1e300},
        {"1E-300", 1e-300},
        {"largest", DBL_MAX},
        {"smallest normal", DBL_MIN},
        {"smallest subnormal", DBL_TRUE_MIN},
        {"a subnormal", 3.1e-310},
        {"one third", 1.0 / 3.0},
        {"0.1", 0.1},
        {"123.456", 123.456},
        {"2^-30", std::ldexp(1.0, -30)},
        {"1E22", 1e22},
        {"1E23", 1e23},
        {"2^53 - 1", 9007199254740991.0},
        {"single nearest 0.1", static_cast<double>(0.1f)},
        {"4.51874870854851E-10", 4.51874870854851e-10},
        {"7.4E250", 7.4e250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExtended value = D(c.value);
        // The significand is an integer, so 63 is taken off besides the bias: 1.0 is 2^63 with
        // exponent -63. Biased exponent 0 has the same scale as 1, which is why it is raised to 1.
        TDecimalDigits d = LeadingDecimalDigits(value.Significand, std::max(value.BiasedExponent(), 1) - 16383 - 63);
        std::string digits;
        for (int i = 0; i < d.Count; ++i) digits += char('0' + d.Digits[i]);
        char printed[128];
        // Eighty decimals are far more than the twenty digits compared. Asking for just nineteen
        // would let the C library round the twentieth digit, while LeadingDecimalDigits cuts
        // there.
        std::snprintf(printed, sizeof printed, "%.80e", c.value);
        // Takes the digit before the point and nineteen after it. Trailing zeros are then dropped
        // on both sides, because the C library pads short expansions with zeros and the digit list
        // may simply end.
        std::string expected = std::string(1, printed[0]) + std::string(printed + 2, 19);
        while (!expected.empty() && expected.back() == '0') expected.pop_back();
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        EXPECT_EQ(digits, expected);
        // The C library puts the point after the first digit, TDecimalDigits before it, so the
        // exponents differ by one: 123.456 prints as e+02 and has exponent 3.
        EXPECT_EQ(d.Exponent, std::atoi(std::strchr(printed, 'e') + 1) + 1);
    }
}

namespace {
// The i-th of many random values: mostly with an exponent from `below` under the decimal point's to `span` above
// that, where most values lie, now and then with one of every double's, and seldom with any exponent (whose exact
// digits take long to find); some with the integer bit clear or trailing zeros. Nothing for a non-finite one.
std::optional<TExtended> RandomFiniteExtended(std::mt19937_64& random, int i, int below, int span) {
    std::uint16_t signExponent = static_cast<std::uint16_t>(random());
    // Fifteen of sixteen values take the near range. With below 80 and span 160 their binary
    // exponents run from -80 to 79. Of the rest, only multiples of 1024 keep the fully random
    // exponent.
    if (i % 16)
        signExponent = static_cast<std::uint16_t>((signExponent & 0x8000) | (16383 - below + random() % span));
    else if (i % 1024)
        signExponent = static_cast<std::uint16_t>((signExponent & 0x8000) | (16383 - 1100 + random() % 2200));
    // Only a fully random exponent can be the one reserved for infinities and NaN, as both
    // narrower ranges stay far below it. Callers skip such a draw.
    if ((signExponent & 0x7FFF) == 0x7FFF) return std::nullopt;
    // For two of three values the integer bit is forced on; for the third it stays random, which
    // gives unnormal values too.
    std::uint64_t significand = random() | (i % 3 ? 0x8000000000000000ull : 0);
    // The shift stays below 64, so it is defined. If the integer bit is clear and all lower bits
    // are masked off, the value is zero, which the references handle as well.
    if (i % 5 == 0) significand &= ~0ull << (random() % 64);
    return Ext(significand, signExponent);
}

// The exact digits rounded half away from zero to `keep` digits, trailing zeros dropped; the exponent follows.
std::string RoundedDigits(const TDecimalDigits& d, int keep, int& exponent) {
    // The digits may already be cut at twenty. That does no harm, because callers keep at most
    // sixteen and rounding half away from zero needs only the first dropped digit.
    std::string digits;
    for (int i = 0; i < d.Count; ++i) digits += char('0' + d.Digits[i]);
    exponent = d.Exponent;
    if (keep < static_cast<int>(digits.size())) {
        // With keep 0 the first digit alone decides whether a single 1 appears. A negative keep
        // means the value lies below a tenth of the last place, so it never rounds up.
        const bool up = keep >= 0 && digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(std::max(keep, 0)));
        if (up) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            // The carry ran through every kept digit, or none were kept. 999 cut to two digits
            // becomes 1 with the exponent raised by one, and 2^-60 cut to none goes from exponent
            // -18 to -17, which is 1E-18.
            if (i == 0) {
                digits.assign(1, '1');
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // An empty string means zero, whether the value was zero or rounded away. Both references test
    // for it before they write a sign or read a digit.
    return digits;
}

// The fixed form digit by digit from the exact leading digits, as plainly as it can be said: rounded half away
// from zero to min(16, exponent + 18) digits, then 18 decimals, or the general form with 16 digits.
std::string ReferenceFixed(const TExtended& value) {
    TDecimalDigits d = LeadingDecimalDigits(value.Significand, std::max(value.BiasedExponent(), 1) - 16383 - 63);
    int exponent = 0;
    // d.Exponent + 18 is the number of digits from the first one to the eighteenth decimal. For
    // 4.9999999E-19 the exponent is -18, so no digit is kept and the leading 4 rounds to zero.
    std::string digits = RoundedDigits(d, std::min(16, d.Exponent + 18), exponent);
    if (digits.empty()) return "0.000000000000000000";
    // The exponent after rounding counts here, so 9999999999999999.5 takes this path. The general
    // form has a reference of its own below.
    if (exponent > 16) return FormatGeneralFloat(value, 16);
    std::string text = value.Negative() ? "-" : "";
    std::string decimals;
    // The point lies before the digits: 0.00123 has digits 123 and exponent -2, so two zeros come
    // first.
    if (exponent <= 0) {
        text.append("0.");
        decimals.append(static_cast<std::size_t>(-exponent), '0');
        decimals.append(digits);
    } else {
        // Zeros dropped by the rounding are put back up to the point. 1E15 has the single digit 1
        // and exponent 16, and grows to sixteen digits with no decimals left over.
        digits.resize(std::max(static_cast<std::size_t>(exponent), digits.size()), '0');
        text.append(digits, 0, static_cast<std::size_t>(exponent));
        text.push_back('.');
        decimals.append(digits, static_cast<std::size_t>(exponent));
    }
    // This only ever lengthens the text, because the rounding above left no digit beyond the
    // eighteenth decimal.
    decimals.resize(18, '0');
    return text + decimals;
}

// The general form digit by digit: fixed notation for exponents from -3 to the precision, else scientific.
std::string ReferenceGeneral(const TDecimalDigits& d, bool negative, int precision) {
    // Rounding comes before the choice of notation because a carry can change it:
    // 999999999999999.9 at fifteen digits becomes 1 with exponent 16 and is written 1E15.
    int exponent = 0;
    std::string digits = RoundedDigits(d, precision, exponent);
    if (digits.empty()) return "0";
    std::string text = negative ? "-" : "";
    if (exponent >= -3 && exponent <= 0)
        return text + "0." + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    if (exponent > 0 && exponent <= precision) {
        const auto before = static_cast<std::size_t>(exponent);
        // 15000 has digits 15 and exponent 5, so three zeros are added and no point is written.
        if (digits.size() <= before) return text + digits + std::string(before - digits.size(), '0');
        return text + digits.substr(0, before) + "." + digits.substr(before);
    }
    text.push_back(digits[0]);
    if (digits.size() > 1) {
        text.push_back('.');
        text.append(digits, 1);
    }
    text.push_back('E');
    // Scientific form has the point after the first digit, one place further right than the digit
    // list. 1.5E-5 has exponent -4 here. to_string writes no plus sign and no leading zeros, as
    // the tables expect.
    return text.append(std::to_string(exponent - 1));
}
} // namespace

TEST(FloatFormat, GeneralFormOfManyValuesMatchesTheDigitByDigitReference) {
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 60000; ++i) {
        const std::optional<TExtended> drawn = RandomFiniteExtended(random, i, 80, 160);
        if (!drawn) continue;
        const TExtended value = *drawn;
        // Multiples of four get any precision from 1 to 16, other even runs 15 and odd runs 16.
        const int precision = i % 4 == 0 ? 1 + static_cast<int>(random() % 16) : 15 + i % 2;
        // The raw bits identify the value exactly, so a failure can be rebuilt with Ext.
        SCOPED_TRACE(testing::Message() << std::hex << value.Significand << " " << value.SignExponent << std::dec << " "
                                        << precision);
        const TDecimalDigits d =
            LeadingDecimalDigits(value.Significand, std::max(value.BiasedExponent(), 1) - 16383 - 63);
        ASSERT_EQ(FormatGeneralFloat(value, precision), ReferenceGeneral(d, value.Negative(), precision));
    }
}

TEST(FloatFormat, GeneralFormOfManyIntegersMatchesTheDigitByDigitReference) {
    // 9999999999999999 comes up at fifteen digits, where the carry runs through every nine to
    // 1E16.
    const std::int64_t edges[] = {0,
                                  1,
                                  -1,
                                  9,
                                  10,
                                  99,
                                  999999999999999,
                                  1000000000000000,
                                  9999999999999999,
                                  99999999999999950,
                                  std::numeric_limits<std::int64_t>::max(),
                                  std::numeric_limits<std::int64_t>::min()};
    std::mt19937_64 random(5);
    for (int i = 0; i < 200000; ++i) {
        // The random shift spreads the values over all lengths. Without it nearly every number
        // would have eighteen or nineteen digits.
        std::int64_t value =
            i < static_cast<int>(std::size(edges)) ? edges[i] : static_cast<std::int64_t>(random() >> (random() % 64));
        // The smallest int64 sits at an odd index of the edges, so without this test it would be
        // negated, which overflows.
        if (i % 2 && value != std::numeric_limits<std::int64_t>::min()) value = -value;
        const int precision = i % 3 == 0 ? 1 + static_cast<int>(random() % 16) : 15;
        SCOPED_TRACE(testing::Message() << value << " " << precision);
        // Negating in unsigned arithmetic is defined for every value and gives 2^63 for the
        // smallest int64.
        const std::uint64_t magnitude =
            value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        ASSERT_EQ(FormatGeneralInteger(value, precision),
                  ReferenceGeneral(LeadingDecimalDigits(magnitude), value < 0, precision));
    }
}

TEST(FloatFormat, FixedFormOfManyValuesMatchesTheDigitByDigitReference) {
    struct Case {
        const char* name;
        TExtended value;
    };
    // Above 2^53 doubles lie two apart, so the literal 9999999999999999.0 becomes 1E16 and tests
    // the step to scientific form. The unnormal row is 0.5 written with a clear integer bit, and
    // the pseudo-denormal has the integer bit set under biased exponent 0.
    const Case cases[] = {
        {"sixteen digits before the point", D(1234567890123456.0)},
        {"sixteen nines and a half round up to 1E16", D(9999999999999999.0)},
        {"a tie below 1E-2", D(0.00500000000000000010408340855860842566)},
        {"nines that carry at the eighteenth decimal", D(0.0000009999999999999999)},
        {"a value just under half of the last decimal", D(4.9999999e-19)},
        {"half of the last decimal", Ext(0x8000000000000000ull, 16383 - 61)},
        {"one digit before the point", D(7.25)},
        {"eight digits before the point", D(12345678.875)},
        {"nine digits before the point", D(123456789.875)},
        {"fifteen digits before the point", D(123456789012345.6)},
        {"an unnormal extended", Ext(0x4000000000000000ull, 16383)},
        {"a pseudo-denormal extended", Ext(0x8000000000000001ull, 0)},
        {"the smallest extended", Ext(1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatFixedFloat(c.value), ReferenceFixed(c.value));
    }
    std::mt19937_64 random(20261221);
    for (int i = 0; i < 60000; ++i) {
        // Binary exponents from -70 to 59 reach from values that vanish below the eighteenth
        // decimal to ones with more than sixteen digits before the point.
        const std::optional<TExtended> drawn = RandomFiniteExtended(random, i, 70, 130);
        if (!drawn) continue;
        const TExtended value = *drawn;
        SCOPED_TRACE(testing::Message() << std::hex << value.Significand << " " << value.SignExponent);
        ASSERT_EQ(FormatFixedFloat(value), ReferenceFixed(value));
    }
}
