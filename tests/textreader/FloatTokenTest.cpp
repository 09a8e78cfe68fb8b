// The tokenizer reads a floating number's digits as it passes them: the conversions of what it read must give
// what the conversions of the token's text give, value or error, in every notation and for every suffix.
#include "TestSupport.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/numbers/DecimalScan.h"
#include "paneldesc/numbers/FloatParse.h"
#include "paneldesc/textreader/TextTokenizer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// A conversion's result as text: its bits, or the class and message of its error.
template <typename Convert> std::string Outcome(Convert convert) {
    try {
        auto value = convert();
        std::string bits(sizeof value, '\0');
        std::memcpy(bits.data(), &value, sizeof value);
        return "bits " + bits;
    } catch (const EConvertError& e) {
        return std::string("EConvertError ") + e.what();
    }
}

std::string ConvertHead(const TDecimalHead& head, std::string_view text, char suffix) {
    switch (suffix | 0x20) {
    case 's': return Outcome([&] { return ParseSingle(head, text); });
    case 'c': return Outcome([&] { return ParseCurrency(head, text); });
    case 'd': return Outcome([&] { return ParseDouble(head, text); });
    default: return Outcome([&] { return ParseExtended(head, text).ToBytes(); });
    }
}

std::string ConvertText(std::string_view text, char suffix) {
    switch (suffix | 0x20) {
    case 's': return Outcome([&] { return ParseSingle(text); });
    case 'c': return Outcome([&] { return ParseCurrency(text); });
    case 'd': return Outcome([&] { return ParseDouble(text); });
    default: return Outcome([&] { return ParseExtended(text).ToBytes(); });
    }
}

// The first token of the number and what follows it, when it is a floating number.
void ExpectSameConversions(const std::string& number, const std::string& behind) {
    TMemoryStream source;
    LoadStream(source, number + behind);
    TTextTokenizer tokens(source);
    if (tokens.Kind() != TTokenKind::tkFloat) return;
    std::string text(tokens.Text());
    const TDecimalHead* head = tokens.FloatHead();
    TDecimalHead scanned;
    // The scan reads every text that the conversions take.
    ASSERT_EQ(head != nullptr, ScanDecimal(text, scanned)) << "\"" << number << behind << "\"";
    if (head == nullptr) return;
    for (char suffix : {'\0', 's', 'c', 'd'})
        ASSERT_EQ(ConvertHead(*head, text, suffix), ConvertText(text, suffix))
            << "\"" << text << "\" with suffix " << (suffix == 0 ? '-' : suffix);
}

} // namespace

TEST(FloatToken, ConversionsOfTheScannedDigitsMatchThoseOfTheText) {
    const char* numbers[] = {
        // Long mantissas, cut beyond 19 digits, with and without a digit other than 0 left out.
        "12345678901234567890123456789",
        "1234567890123456789.5",
        "9999999999999999999.5",
        "18446744073709551615.49999999999999999999",
        "0.1000000000000000055511151231257827021181583404541015625",
        "0.100000000000000005551115123125782702118158340454101562500001",
        // Many leading zeros, before and behind the point.
        "000000000000000000000000000000001.5",
        "0.0000000000000000000000000000000000000000000000000000000000000000000000000001",
        "-00000000.00000000000000000000000000000000000000000000000000000000000000000000000000",
        // Huge exponents, and those saturated.
        "1E4932",
        "1.18973149535723176502E4932",
        "1.189731495357232E4932",
        "1.2E4932",
        "3.6451995318824746025E-4951",
        "1E-4952",
        "1.7976931348623157E308",
        "1.797693134862316E308",
        "1.8E308",
        "4.9406564584124654E-324",
        "2.4703282292062327E-324",
        "2.4703282292062328E-324",
        "3.4028234663852886E38",
        "3.402823466385289E38",
        "1.40129846432481707E-45",
        "1E99999999",
        "1E100000000",
        "1E999999999999999999999999",
        "1E-999999999999999999999999",
        "0E999999999999999999999999",
        "0.000001E100000005",
        "100000E-100000005",
        // Forms without digits on one side of the point, and signs.
        "1.",
        "-1.",
        "-.5",
        "-0.0",
        "5.E3",
        "5.e-3",
        // Currency rounding: halves away from zero, and the ends of the range.
        "0.00005",
        "-0.00005",
        "0.000049999999999999999999",
        "1.23455",
        "-1.23445",
        "922337203685477.5807",
        "922337203685477.58075",
        "-922337203685477.5808",
        "922337203685477.5808",
        "9.22337203685478E14",
        "9.22337203685479E14",
        "1844674407370955.1616",
        // Texts in no notation of a number.
        "1e",
        "1E+",
        "1.2.3",
        "1e5e5",
        "1-2",
        "--1",
        "-",
        "-.",
        "-e5",
    };
    for (const char* number : numbers)
        for (const char* behind : {"", "\n", " x", "s", "C", "d", "F", ")"}) {
            SCOPED_TRACE(std::string(number) + behind);
            ExpectSameConversions(number, behind);
        }
}

TEST(FloatToken, ConversionsMatchOnRandomNumbers) {
    std::mt19937_64 random(31);
    const char* behinds[] = {"", "\n", "s", "c", "D", " ", "x"};
    for (int i = 0; i < 40000; ++i) {
        std::string number;
        if (random() % 2) number += '-';
        for (std::size_t n = random() % 4 == 0 ? random() % 30 : 0; n > 0; --n) number += '0';
        for (std::size_t n = random() % 25; n > 0; --n) number += static_cast<char>('0' + random() % 10);
        if (random() % 3) number += '.';
        for (std::size_t n = random() % 4 == 0 ? random() % 30 : 0; n > 0; --n) number += '0';
        for (std::size_t n = random() % 25; n > 0; --n)
            number += static_cast<char>(random() % 3 == 0 ? '0' : '0' + random() % 10);
        if (random() % 3 == 0) {
            number += random() % 2 ? 'E' : 'e';
            if (random() % 3) number += "+-"[random() % 2];
            number += std::to_string(random() % (random() % 8 == 0 ? 100000000000ull : 5000));
        }
        if (number.empty() || number == "-") continue;
        ExpectSameConversions(number, behinds[random() % std::size(behinds)]);
    }
}

// A number at the end of a full window, where the scan's words reach into the padding behind the window's text.
TEST(FloatToken, NumbersAtTheEndOfTheWindowAreReadWhole) {
    for (std::size_t length : {1u, 5u, 17u, 33u}) {
        std::string number(1, '-');
        number.append(length, '7').append(".25E-3");
        std::string line(TTextTokenizer::WindowSize - 1 - number.size(), ' ');
        SCOPED_TRACE(number);
        ExpectSameConversions(line + number, "");
        ExpectSameConversions(line.substr(1) + number, "\n");
    }
}
