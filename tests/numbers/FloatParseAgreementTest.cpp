// The 128-bit rounding against the exact big-number rounding that it stands in for: whenever the short way
// decides, it gives the same bits, and the scan that feeds it takes the same texts as the exact reading. For
// long runs by hand, FLOAT_PARSE_AGREEMENT_SCALE multiplies the number of random cases and
// FLOAT_PARSE_AGREEMENT_SEED changes them.
#include "paneldesc/numbers/DecimalFast.h"
#include "paneldesc/numbers/FloatFormat.h"
#include "paneldesc/numbers/FloatParse.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

int Scale() {
    const char* scale = std::getenv("FLOAT_PARSE_AGREEMENT_SCALE");
    return scale == nullptr ? 1 : std::max(1, std::atoi(scale));
}

// How many roundings the short way decided, of how many asked; a test that it decides most keeps the agreement
// from holding by deciding nothing.
struct TDecided {
    long Fast = 0;
    long Asked = 0;
};
TDecided Decided;

constexpr TBinaryFormat BinaryFormats[] = {ExtendedFormat, DoubleFormat, SingleFormat};

void ExpectAgreement(const std::string& text) {
    TDecimal decimal;
    TDecimalHead head;
    bool read = ParseDecimal(text, decimal);
    ASSERT_EQ(ScanDecimal(text, head), read) << "\"" << text << "\"";
    if (!read) return;
    ASSERT_EQ(head.Mantissa == 0, decimal.Digits.empty()) << "\"" << text << "\"";
    if (head.Mantissa == 0) return;
    for (const TBinaryFormat& format : BinaryFormats) {
        ++Decided.Asked;
        TRounded fast, exact;
        if (!RoundFast(head, format, fast)) continue;
        ++Decided.Fast;
        ASSERT_TRUE(RoundToFormat(decimal, format, exact)) << "\"" << text << "\" lies beyond the format";
        // A zero carries no exponent.
        if (fast.Significand == 0 && exact.Significand == 0) continue;
        ASSERT_EQ(fast, exact) << "\"" << text << "\" with " << format.Precision << " bits: " << std::hex
                               << fast.Significand << " " << std::dec << fast.Exponent << " instead of " << std::hex
                               << exact.Significand << " " << std::dec << exact.Exponent;
    }
}

// Exact decimal digits of value * 2^exponent, written as digits "E" power of ten.
std::string ExactDecimal(unsigned __int128 value, int exponent) {
    std::vector<std::uint32_t> limbs;
    for (; value != 0; value >>= 32) limbs.push_back(static_cast<std::uint32_t>(value));
    auto multiply = [&](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs) {
            carry += std::uint64_t(limb) * factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
    };
    for (int i = 0; i < std::abs(exponent); ++i) multiply(exponent > 0 ? 2 : 5);
    std::string digits;
    while (!limbs.empty()) {
        std::uint64_t rest = 0;
        for (std::size_t i = limbs.size(); i-- > 0;) {
            std::uint64_t part = (rest << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(part / 1000000000);
            rest = part % 1000000000;
        }
        while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
        for (int k = 0; k < 9; ++k, rest /= 10) digits.insert(digits.begin(), static_cast<char>('0' + rest % 10));
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return digits + "E" + std::to_string(exponent < 0 ? exponent : 0);
}

// Digits with the last one raised by one, carries included.
std::string Increment(std::string digits) {
    std::size_t i = digits.size();
    while (i-- > 0) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

// The digits "E" power cut to count digits (a little below), cut and raised (a little above), or rounded half
// up as the text writer rounds.
enum class TCut { Down, Up, HalfUp };
std::string Cut(const std::string& exact, std::size_t count, TCut cut) {
    std::size_t e = exact.find('E');
    std::string digits = exact.substr(0, e);
    long power = std::stol(exact.substr(e + 1));
    if (count >= digits.size()) return exact;
    power += static_cast<long>(digits.size() - count);
    bool up = cut == TCut::Up || (cut == TCut::HalfUp && digits[count] >= '5');
    std::string kept = digits.substr(0, count);
    if (up) kept = Increment(kept);
    return kept + "E" + std::to_string(power);
}

// The same number with its point moved into the digits, the exponent written in another way.
std::string Reshape(const std::string& exact, std::mt19937_64& random) {
    std::size_t e = exact.find('E');
    std::string digits = exact.substr(0, e);
    long power = std::stol(exact.substr(e + 1));
    std::size_t point = random() % (digits.size() + 1);
    power += static_cast<long>(digits.size() - point);
    std::string text = random() % 2 ? "-" : "";
    if (random() % 4 == 0) text += "000";
    text += digits.substr(0, point) + "." + digits.substr(point);
    if (random() % 4 == 0) text += "000";
    switch (random() % 3) {
    case 0: return text + "E" + std::to_string(power);
    case 1: return text + "e" + (power >= 0 ? "+" : "") + std::to_string(power);
    default: return text + "E" + (power < 0 ? "-" : "+") + "00" + std::to_string(std::abs(power));
    }
}

struct TFormat {
    const char* name;
    int precision;
    int minExponent;
    int maxExponent;
};
constexpr TFormat Formats[] = {{"extended", 64, -16382, 16383}, {"double", 53, -1022, 1023}, {"single", 24, -126, 127}};

// The texts around one binary value of the format: the value, the halfway point to its upper neighbour, and
// both cut to few and many digits on either side.
std::vector<std::string> TextsAroundValue(const TFormat& format, std::mt19937_64& random) {
    int lowest = format.minExponent - format.precision + 1;
    bool denormal = random() % 8 == 0;
    std::uint64_t top = format.precision == 64 ? 0 : std::uint64_t(1) << format.precision;
    std::uint64_t significand = random() & (top - 1);
    if (!denormal) significand |= std::uint64_t(1) << (format.precision - 1);
    if (significand == 0) significand = 1;
    int range = format.maxExponent - format.minExponent + 1;
    int exponent = denormal ? lowest : lowest + static_cast<int>(random() % range);
    if (random() % 16 == 0) significand |= ~(std::uint64_t(1) << (format.precision - 1)) & (top - 1);
    std::string value = ExactDecimal(significand, exponent);
    std::string half = ExactDecimal((static_cast<unsigned __int128>(significand) << 1) | 1, exponent - 1);
    std::vector<std::string> texts = {value, half};
    for (const std::string& exact : {value, half}) {
        std::size_t length = exact.find('E');
        const std::size_t counts[] = {1 + random() % 40, 15, 16, 17, 18, 19, 20, 21, length - 1};
        for (std::size_t count : counts)
            for (TCut cut : {TCut::Down, TCut::Up, TCut::HalfUp}) texts.push_back(Cut(exact, count, cut));
        texts.push_back(Reshape(exact, random));
    }
    return texts;
}

std::string RandomDigits(std::mt19937_64& random, std::size_t count) {
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// Random digits with a random point and an exponent in the range.
std::string RandomDecimal(std::mt19937_64& random, int minExponent, int maxExponent) {
    std::string digits = RandomDigits(random, 1 + random() % 40);
    if (random() % 4 == 0) digits += std::string(random() % 20, '0');
    int exponent = minExponent + static_cast<int>(random() % (maxExponent - minExponent + 1));
    return Reshape(digits + "E" + std::to_string(exponent), random);
}

std::uint64_t Seed(std::uint64_t base) {
    const char* seed = std::getenv("FLOAT_PARSE_AGREEMENT_SEED");
    return seed == nullptr ? base : base + std::strtoull(seed, nullptr, 10) * 1000;
}

} // namespace

TEST(FloatParseAgreement, HalfwayPointsAndTheirNeighboursOfEveryFormat) {
    std::mt19937_64 random(Seed(7));
    for (const TFormat& format : Formats) {
        SCOPED_TRACE(format.name);
        int count = (format.precision == 64 ? 60 : 300) * Scale();
        for (int i = 0; i < count; ++i)
            for (const std::string& text : TextsAroundValue(format, random)) ExpectAgreement(text);
    }
}

TEST(FloatParseAgreement, RandomDecimalsOverTheRangeOfEveryKind) {
    struct Case {
        const char* name;
        int minExponent, maxExponent;
    };
    const Case cases[] = {
        {"extended", -5000, 4960},
        {"double", -360, 330},
        {"single", -70, 50},
        {"currency", -45, 25},
        {"writer's", -22, 20},
        {"near the ends of extended", 4900, 4935},
        {"near the smallest extended", -4990, -4940},
    };
    std::mt19937_64 random(Seed(11));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4000 * Scale(); ++i) ExpectAgreement(RandomDecimal(random, c.minExponent, c.maxExponent));
    }
}

TEST(FloatParseAgreement, TheWritersFormsOfRandomValues) {
    Decided = {};
    std::mt19937_64 random(Seed(13));
    for (int i = 0; i < 1000 * Scale(); ++i) {
        TExtended value{random(), static_cast<std::uint16_t>(random())};
        if (value.BiasedExponent() != 0) value.Significand |= std::uint64_t(1) << 63;
        if (value.IsNaN() || value.IsInfinite()) continue;
        double near = static_cast<double>(static_cast<std::int64_t>(random())) * 1e-12;
        TExtended nearDouble = TExtended::FromDouble(near);
        TExtended nearSingle = TExtended::FromDouble(static_cast<float>(near));
        for (const TExtended& v : {value, nearDouble, nearSingle}) {
            ExpectAgreement(FormatGeneralFloat(v, 15));
            ExpectAgreement(FormatGeneralFloat(v, 16));
            ExpectAgreement(FormatGeneralFloat(v, 17));
            ExpectAgreement(FormatFixedFloat(v));
        }
        ExpectAgreement(FormatGeneralInteger(static_cast<std::int64_t>(random()), 15));
    }
    // The writer's texts are what the reader meets: most take the short way, all but those beyond a format's
    // range (asked of every format) and a few near a halfway point.
    EXPECT_GT(Decided.Fast, Decided.Asked * 3 / 4);
}

TEST(FloatParseAgreement, MalformedAndOddTexts) {
    const char alphabet[] = "0123456789.-+eE";
    std::mt19937_64 random(Seed(17));
    for (int i = 0; i < 50000 * Scale(); ++i) {
        std::string text;
        for (std::size_t k = random() % 12; k > 0; --k) text += alphabet[random() % (sizeof alphabet - 1)];
        ExpectAgreement(text);
    }
    const char* texts[] = {
        "",
        "-",
        ".",
        "-.",
        "E5",
        "1E",
        "1e+",
        "1E-",
        "1E+5x",
        "1x",
        " 1",
        "1 ",
        "+1",
        "1..2",
        "1.2.3",
        "--1",
        "0E99999999999999999999",
        "1E99999999999999999999",
        "1E-99999999999999999999",
        "0.0000",
        "-0",
        "000",
        "9223372036854775807.5",
        "-9223372036854775808.5",
        "18446744073709551615",
        "18446744073709551616",
        "1189731495357232E4917",
        "1.189731495357233E4932",
        "179769313486232E294",
        "3.40282346638529E38",
        "9.22337203685478E18",
        "9223372036854780000.5",
        "1.18973149535723176502E4932",
        "1.18973149535723176503E4932",
    };
    for (const char* text : texts) ExpectAgreement(text);
}
