/*
 * Checks the reading of decimal text into 80-bit extended, double, single and 64-bit integer
 * currency values. Fixed tables pin exact bit patterns, halfway cases, range ends and refused
 * texts. Seeded random texts are then compared with the C library's conversions or sent through a
 * printer and read again. Floating results are mostly compared as bits, and a refused text must
 * raise EConvertError. The texts gather around the points where the reader changes its path or its
 * answer: digit counts, powers of ten, ties and the ends of each range.
 */
#include "paneldesc/numbers/FloatParse.h"
#include "TestSupport.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/numbers/FloatFormat.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// Comparing bits tells -0 from 0, which == on floats treats as equal. The memcpy reads the
// representation without breaking the aliasing rules, as a pointer cast would.
std::uint32_t SingleBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t DoubleBits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The expected message quotes the input unchanged, so an empty text shows as a bare pair of
// quotes.
std::string InvalidFloat(const std::string& text) { return "'" + text + "' は浮動小数点数ではありません"; }

// A random decimal token: sign, digits with a point somewhere, and an exponent.
std::string RandomDecimal(std::mt19937_64& random, int minExponent, int maxExponent, int maxDigits = 25) {
    std::string text;
    if (random() % 2) text += '-';
    int digits = 1 + static_cast<int>(random() % maxDigits);
    // A point at 0 or at digits writes none, so a text neither starts nor ends with a point. With
    // three digits, 1 and 2 give forms like "1.23" and "12.3", while 0 and 3 both give "123".
    int point = static_cast<int>(random() % (digits + 1));
    for (int i = 0; i < digits; ++i) {
        if (i == point && i != 0) text += '.';
        text += static_cast<char>('0' + random() % 10);
    }
    // Both ends are included: -22 to 20 gives 43 exponents. The power applies to the number as
    // written, so 25 digits without a point and E330 reach about 1E355.
    int exponent = minExponent + static_cast<int>(random() % (maxExponent - minExponent + 1));
    text += 'E' + std::to_string(exponent);
    return text;
}

} // namespace

TEST(FloatParse, ExtendedValuesAreExact) {
    struct Case {
        const char* text;
        // The sign is the top bit and the exponent below it is biased by 0x3FFF: 1 gives 0x3FFF,
        // and -2 gives 0x8000 + 0x4000 = 0xC000.
        std::uint16_t signExponent;
        // The leading one is stored, unlike in double and single, so 1 is 0x8000000000000000 and
        // 1.5 sets the next bit as well.
        std::uint64_t significand;
    };
    // 123.25 is 1111011.01 in binary: its leading bit stands for 2^6, hence exponent 0x3FFF + 6 =
    // 0x4005 and significand 0xF68 followed by zeros. From 2^64 on neighbours are 2 apart, so 2^64
    // + 1 is a tie that falls to 2^64, 2^64 + 3 is a tie that rises to 2^64 + 4, and a tail of
    // 1E-21 is enough to break the first tie upwards.
    const Case cases[] = {
        {"0", 0x0000, 0},
        {"-0.0", 0x8000, 0},
        {"1", 0x3FFF, 0x8000000000000000},
        {"1.", 0x3FFF, 0x8000000000000000},
        {"1.5", 0x3FFF, 0xC000000000000000},
        {"-2.000000000000000000", 0xC000, 0x8000000000000000},
        {"-.5", 0xBFFE, 0x8000000000000000},
        {"0.1", 0x3FFB, 0xCCCCCCCCCCCCCCCD},
        {"123.250000000000000000", 0x4005, 0xF680000000000000},
        {"1E20", 0x4041, 0xAD78EBC5AC620000},
        {"1e+20", 0x4041, 0xAD78EBC5AC620000},
        {"100000000000000000000E-0", 0x4041, 0xAD78EBC5AC620000},
        {"000123.25000", 0x4005, 0xF680000000000000},
        // Halfway between two neighbours: to the even significand.
        {"18446744073709551617", 0x403F, 0x8000000000000000},
        {"18446744073709551619", 0x403F, 0x8000000000000002},
        {"18446744073709551617.000000000000000000001", 0x403F, 0x8000000000000001},
        // The largest finite value and the smallest denormal.
        {"1.18973149535723176502E4932", 0x7FFE, 0xFFFFFFFFFFFFFFFF},
        {"3.6451995318824746025E-4951", 0x0000, 1},
        {"1.8225997659412373013E-4951", 0x0000, 1},
        {"1.8225997659412373012E-4951", 0x0000, 0},
        {"1E-99999", 0x0000, 0},
        // The smallest normal value, 2^-16382.
        {"3.36210314311209350626E-4932", 0x0001, 0x8000000000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TExtended value = ParseExtended(c.text);
        EXPECT_EQ(value.SignExponent, c.signExponent);
        EXPECT_EQ(value.Significand, c.significand);
    }
}

TEST(FloatParse, DoubleAndSingleValuesAreExact) {
    struct DoubleCase {
        const char* text;
        std::uint64_t bits;
    };
    // 9007199254740993 is 2^53 + 1, midway between two doubles, and goes to the even 2^53. The two
    // texts at 2.47E-324 stand on either side of half the smallest denormal, so one last digit
    // decides between 1 and 0.
    const DoubleCase doubles[] = {
        {"1.5", 0x3FF8000000000000},
        {"0.1", 0x3FB999999999999A},
        {"9007199254740993", 0x4340000000000000},
        {"9007199254740995", 0x4340000000000002},
        {"1.7976931348623157E308", 0x7FEFFFFFFFFFFFFF},
        {"4.9406564584124654E-324", 1},
        {"2.4703282292062328E-324", 1},
        {"2.4703282292062327E-324", 0},
        {"-0", 0x8000000000000000},
        // Exact halfway points written with a fraction or trailing zeros, and numbers a hair beside them: the
        // short way cannot tell these apart, the exact one decides.
        {"4503599627370496.5", 0x4330000000000000},
        {"4503599627370497.5", 0x4330000000000002},
        {"4503599627370496.500000000000000000001", 0x4330000000000001},
        {"4503599627370497.499999999999999999999", 0x4330000000000001},
        {"9007199254740993.000000000000000000", 0x4340000000000000},
        {"9007199254740993.0000000000000000000000001", 0x4340000000000001},
        {"-9007199254740995.000", 0xC340000000000002},
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DoubleBits(ParseDouble(c.text)), c.bits);
    }
    struct SingleCase {
        const char* text;
        std::uint32_t bits;
    };
    // For single the ties begin at 2^24 + 1 = 16777217. The text 0.100000001490116 is the single
    // nearest to 0.1 written with 15 digits, and must give the same bits as 0.1. A value too small
    // for the format becomes zero but keeps its sign, as -1E-50 shows.
    const SingleCase singles[] = {
        {"1.5", 0x3FC00000},
        {"0.1", 0x3DCCCCCD},
        {"0.100000001490116", 0x3DCCCCCD},
        {"3.4028235E38", 0x7F7FFFFF},
        {"1.40129846E-45", 1},
        {"16777217", 0x4B800000},
        {"-1E-50", 0x80000000},
        {"16777217.000000000000000000", 0x4B800000},
        {"16777219.0000", 0x4B800002},
        {"16777217.000000000000000000000001", 0x4B800001},
        {"8388608.5", 0x4B000000},
        {"8388609.5", 0x4B000002},
    };
    for (const auto& c : singles) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SingleBits(ParseSingle(c.text)), c.bits);
    }
}

TEST(FloatParse, MalformedOrOutOfRangeTextIsRefused) {
    struct Case {
        const char* name;
        // A plain function pointer lets one table hold all four readers; the lambdas below convert
        // to it because they capture nothing.
        void (*convert)(const std::string&);
        const char* text;
    };
    auto extended = [](const std::string& t) { ParseExtended(t); };
    auto dbl = [](const std::string& t) { ParseDouble(t); };
    auto single = [](const std::string& t) { ParseSingle(t); };
    auto currency = [](const std::string& t) { ParseCurrency(t); };
    // Range depends on the target, so each limit is paired with its own reader.
    // 9223372036854780000.5 is refused because its half rounds away from zero to
    // 9223372036854780001, a count that is itself refused in this table.
    const Case cases[] = {
        {"exponent without digits", extended, "1e"},
        {"exponent sign without digits", extended, "1E+"},
        {"minus inside", extended, "1-2"},
        {"minus alone", extended, "-"},
        {"point alone", extended, "."},
        {"two points", extended, "1.2.3"},
        {"two exponents", extended, "1e5e5"},
        {"exponent first", extended, "E5"},
        {"double minus", extended, "--5"},
        {"plus inside", extended, "1+2"},
        {"empty", extended, ""},
        {"beyond extended", extended, "1.19E4932"},
        {"far beyond extended", extended, "1E99999999999999999999"},
        {"beyond double and its written rounding", dbl, "1.79769313486233E308"},
        {"beyond single", single, "3.4028236E38"},
        {"beyond currency and its written rounding", currency, "9223372036854780001"},
        {"below currency and its written rounding", currency, "-9223372036854780001"},
        {"currency rounds out of range", currency, "9223372036854780000.5"},
        {"far beyond currency", currency, "1E30"},
        {"currency malformed", currency, "1-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(c.convert(c.text), EConvertError, InvalidFloat(c.text));
    }
}

TEST(FloatParse, CurrencyIsTheRoundedCountWithHalvesAwayFromZero) {
    struct Case {
        const char* text;
        std::int64_t count;
    };
    // Rounding must happen once, on the whole text: 1.4999999999999999999999 cut to 20 digits
    // first would become 1.5 and then 2. The exponent -20102222222222222222 does not fit 64 bits,
    // yet the result must be plain zero and not a wrapped exponent. INT64_MAX would not survive a
    // detour through double, which has 53 bits.
    const Case cases[] = {
        {"15000", 15000},
        {"12", 12},
        {"0.5", 1},
        {"-0.5", -1},
        {"1.4999999999999999999999", 1},
        {"2.5", 3},
        {"-2.5", -3},
        {"1.5E3", 1500},
        {"1.23456789012346E17", 123456789012346000},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775806.5", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"0", 0},
        {"1E-300", 0},
        {"1.5E-20102222222222222222", 0},
        {"0.0999999999999999999999", 0},
        {"0.5E0", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseCurrency(c.text), c.count);
    }
}

// Numbers of at most 19 significant digits and a power of ten up to 27 take a short path; on both sides of its
// bounds the result is the correctly rounded one (the C library's conversions serve as the check).
TEST(FloatParse, ShortNotationsRoundLikeTheGeneralPath) {
    // Neighbouring entries straddle the bounds: 19 digits against 20, and E27 against E28.
    // 79034.719982332700000000 has 23 digits as written but 15 without its trailing zeros.
    const char* texts[] = {
        "1234567890123456789",
        "12345678901234567891",
        "9999999999999999999",
        "1E27",
        "1E28",
        "1E-27",
        "1E-28",
        "9999999999999999999E27",
        "9999999999999999999E-27",
        "79034.719982332700000000",
        "-0.000138080858052309",
        "0.100000001490116",
        "16777217",
        "16777216.5",
        "9007199254740993",
        "9007199254740992.5",
        "4.51874870854851E-10",
        "45029.1599625683",
        "3.4028235E38",
        "1.17549435E-38",
        "2.2250738585072014E-308",
        "-0.0",
        "0.5E1",
        "00012.5000",
        ".5",
        "1.",
        "7E-27",
        "123456789012345678E-27",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // strtod takes its decimal point from the current locale, so this comparison needs one
        // that uses ".", as the "C" locale in force at program start does.
        EXPECT_EQ(DoubleBits(ParseDouble(text)), DoubleBits(std::strtod(text, nullptr)));
        // The single is read from the text, not narrowed from the double, since rounding twice can
        // miss the nearest value. 9999999999999999999E27 is about 1E46, which is infinite here and
        // must be refused by ParseSingle.
        float single = std::strtof(text, nullptr);
        if (std::isinf(single))
            EXPECT_THROW(ParseSingle(text), EConvertError);
        else
            EXPECT_EQ(SingleBits(ParseSingle(text)), SingleBits(single));
    }
}

TEST(FloatParse, ShortCurrencyNotationsRoundHalvesAwayFromZero) {
    struct Case {
        const char* text;
        std::int64_t count;
    };
    // 922337203685477580 has 18 digits, so .5 makes 19 and .75 makes 20, one on each side of the
    // digit bound.
    const Case cases[] = {
        {"922337203685477580.75", 922337203685477581},
        {"-922337203685477580.5", -922337203685477581},
        {"0.4999999999999999999", 0},
        {"0.5000000000000000000", 1},
        {"1E18", 1000000000000000000},
        {"-0.0", 0},
        {"0.00000000000000000005", 0},
        {"312887447568", 312887447568},
        {"-183730019861", -183730019861},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseCurrency(c.text), c.count);
    }
    // 1E19 would fit an unsigned 64-bit integer but exceeds INT64_MAX, about 9.22E18, so a check
    // for 64 bits alone would let it through.
    EXPECT_THROW_MSG(ParseCurrency("1E19"), EConvertError, InvalidFloat("1E19"));
    // Just beyond the range, within the writer's rounding of its ends: the ends.
    EXPECT_EQ(ParseCurrency("9223372036854775807.5"), INT64_MAX);
    // Rounded away from zero this would be -9223372036854775809, one below the smallest count.
    EXPECT_EQ(ParseCurrency("-9223372036854775808.5"), INT64_MIN);
}

// The C library's conversions are correctly rounded on this platform; they serve as an independent check.
TEST(FloatParse, AgreesWithTheCLibraryOnRandomDecimals) {
    // The standard fixes this generator's sequence, and taking remainders avoids the library's own
    // distributions, so a failing text comes back on each run.
    std::mt19937_64 random(20261220);
    for (int i = 0; i < 6000; ++i) {
        // Odd rounds run past both ends of double, into overflow and zero. Even rounds stay at 19
        // digits or fewer, but up to 18 of them may follow the point, so E-22 can mean a power of
        // -40 and the bound of 27 is crossed as well.
        std::string text = i % 2 ? RandomDecimal(random, -340, 330) : RandomDecimal(random, -22, 20, 19);
        SCOPED_TRACE(text);
        double expected = std::strtod(text.c_str(), nullptr);
        // The two readers differ just past the largest double: 1.79769313486232E308 is infinite
        // for strtod, while ParseDouble gives the largest value. A new seed or range that produced
        // such a text would fail here without a rounding error.
        if (std::isinf(expected))
            EXPECT_THROW(ParseDouble(text), EConvertError);
        else
            EXPECT_EQ(DoubleBits(ParseDouble(text)), DoubleBits(expected));
    }
    for (int i = 0; i < 6000; ++i) {
        std::string text = i % 2 ? RandomDecimal(random, -60, 40) : RandomDecimal(random, -22, 20, 19);
        SCOPED_TRACE(text);
        float expected = std::strtof(text.c_str(), nullptr);
        if (std::isinf(expected))
            EXPECT_THROW(ParseSingle(text), EConvertError);
        else
            EXPECT_EQ(SingleBits(ParseSingle(text)), SingleBits(expected));
    }
    // Only a long double with a 64-bit significand can be compared bit for bit with TExtended; on
    // other platforms this part does nothing.
    if constexpr (LDBL_MANT_DIG == 64) {
        for (int i = 0; i < 6000; ++i) {
            // Half of them short, as the text writer prints them.
            std::string text = i % 2 ? RandomDecimal(random, -4970, 4940) : RandomDecimal(random, -22, 20, 19);
            SCOPED_TRACE(text);
            long double expected = std::strtold(text.c_str(), nullptr);
            if (std::isinf(expected)) {
                EXPECT_THROW(ParseExtended(text), EConvertError);
                continue;
            }
            // The value takes ten bytes, but a long double object is larger and its padding has no
            // defined content, so only these ten are compared.
            std::uint8_t bytes[10];
            std::memcpy(bytes, &expected, sizeof bytes);
            EXPECT_EQ(ParseExtended(text), TExtended::FromBytes(bytes));
        }
    }
}

// The text writer prints 16 significant digits; reading them back and printing 16 digits again must give them.
TEST(FloatParse, SixteenDigitsSurviveTheExtendedRoundTrip) {
    // The skip returns from the test, so the code below runs only where long double has the 80-bit
    // layout.
    if constexpr (LDBL_MANT_DIG != 64) GTEST_SKIP() << "needs an 80-bit long double to print the value";
    std::mt19937_64 random(16);
    for (int i = 0; i < 3000; ++i) {
        char text[64];
        // The range is 10^15 to 10^16 - 1, so there are exactly sixteen digits and the first is
        // not zero.
        std::uint64_t digits = 1000000000000000ull + random() % 9000000000000000ull;
        // From -4500 to 4499, well inside the normal range of extended. Near its lower end
        // denormals have fewer bits and could not keep sixteen digits.
        int exponent = static_cast<int>(random() % 9000) - 4500;
        // The first digit is split off and the other fifteen are padded with zeros:
        // 1000000000000042 with exponent 7 gives "1.000000000000042E+7", where unpadded it would
        // read 1.42.
        std::snprintf(text, sizeof text, "%c.%015lluE%+d", static_cast<char>('0' + digits / 1000000000000000ull),
                      static_cast<unsigned long long>(digits % 1000000000000000ull), exponent);
        SCOPED_TRACE(text);
        auto bytes = ParseExtended(text).ToBytes();
        long double value = 0;
        // The bytes are copied as they are, so ToBytes has to produce the platform's own byte
        // order for long double.
        std::memcpy(&value, bytes.data(), bytes.size());
        char again[64];
        // One digit before the point and fifteen after make sixteen. Printing with the C library
        // keeps an error in the reader from being hidden by a matching one in the project's
        // writer.
        std::snprintf(again, sizeof again, "%.15LE", value);
        // %LE writes at least two exponent digits; compare the numbers' digits and exponent.
        std::string expected = text, actual = again;
        // stoi drops the plus sign and leading zeros, so "E+07" and "E+7" both become "E7".
        auto normalise = [](std::string s) {
            std::size_t e = s.find('E');
            return s.substr(0, e) + "E" + std::to_string(std::stoi(s.substr(e + 1)));
        };
        EXPECT_EQ(normalise(actual), normalise(expected));
    }
}

// Values are compared, not texts, so the notation the writer picks does not matter, and no 80-bit
// long double is needed. It holds because each value comes from sixteen digits; an arbitrary
// 64-bit significand can need up to 21 to be read back exactly.
TEST(FloatParse, TheWritersSixteenDigitsReadBackToTheSameValue) {
    std::mt19937_64 random(61);
    for (int i = 0; i < 3000; ++i) {
        char text[64];
        std::uint64_t digits = 1000000000000000ull + random() % 9000000000000000ull;
        int exponent = static_cast<int>(random() % 9000) - 4500;
        std::snprintf(text, sizeof text, "%c.%015lluE%+d", static_cast<char>('0' + digits / 1000000000000000ull),
                      static_cast<unsigned long long>(digits % 1000000000000000ull), exponent);
        SCOPED_TRACE(text);
        TExtended value = ParseExtended(text);
        EXPECT_EQ(ParseExtended(FormatGeneralFloat(value, 16)), value);
    }
}

TEST(FloatParse, TheWritersRoundingOfTheLargestValuesReadsBackAsTheLargest) {
    // This text lies above the largest finite value, 1.18973149535723176502E4932, and plain
    // rounding would overflow. It is accepted as the largest because that is how the largest
    // prints with sixteen digits.
    EXPECT_EQ(ParseExtended("1.189731495357232E4932"), (TExtended{0xFFFFFFFFFFFFFFFFull, 0x7FFE}));
    EXPECT_EQ(ParseExtended("-1.189731495357232E4932"), (TExtended{0xFFFFFFFFFFFFFFFFull, 0xFFFE}));
    EXPECT_EQ(ParseDouble("1.79769313486232E308"), std::numeric_limits<double>::max());
    EXPECT_EQ(ParseDouble("-1.79769313486232E308"), -std::numeric_limits<double>::max());
    EXPECT_EQ(ParseSingle("3.40282346638529E38"), std::numeric_limits<float>::max());
    // This is 9223372036854780000, which is 4193 above INT64_MAX, and it still reads as INT64_MAX.
    EXPECT_EQ(ParseCurrency("9.22337203685478E18"), INT64_MAX);
    EXPECT_EQ(ParseCurrency("-9.22337203685478E18"), INT64_MIN);
    // Within the range nothing is pulled to the end: the half rounds up to 9223372036854775804,
    // which is INT64_MAX - 3.
    EXPECT_EQ(ParseCurrency("9223372036854775803.5"), INT64_MAX - 3);
    EXPECT_EQ(ParseCurrency("9223372036854775808"), INT64_MAX);
    // One more in the sixteenth digit is past the tolerance and is refused.
    EXPECT_THROW(ParseExtended("1.189731495357233E4932"), EConvertError);
}
