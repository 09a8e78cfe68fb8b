#include "paneldesc/numbers/DecimalScan.h"

#include "paneldesc/numbers/DecimalExact.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace {

// The head's value as digits without trailing zeros and the power of ten of the last one.
std::pair<std::string, std::int64_t> HeadDigits(const TDecimalHead& head) {
    if (head.Mantissa == 0) return {"", 0};
    std::string digits = std::to_string(head.Mantissa);
    std::int64_t exponent = head.Exponent;
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    return {digits, exponent};
}

} // namespace

// The trailing zeros of a value may stay in the mantissa or go to the exponent, so the values are compared.
TEST(DecimalScan, KeepsNineteenSignificantDigitsAndThePowerOfTen) {
    struct Case {
        const char* text;
        std::uint64_t mantissa;
        std::int64_t exponent;
        bool negative, truncated;
    };
    const Case cases[] = {
        {"0", 0, 0, false, false},
        {"-0.000000000000000000", 0, 0, true, false},
        {"7", 7, 0, false, false},
        {"1.5", 15, -1, false, false},
        {".5", 5, -1, false, false},
        {"5.", 5, 0, false, false},
        {"12345678", 12345678, 0, false, false},
        {"123456789", 123456789, 0, false, false},
        {"-0.000436218870889616", 436218870889616, -18, true, false},
        {"00000000000000000000123", 123, 0, false, false},
        {"0.00000000000000000000123", 123, -23, false, false},
        {"114.000000000000000000", 114, 0, false, false},
        {"-43682540626837.530000000000000000", 4368254062683753000, -5, true, false},
        {"1234567890123456789", 1234567890123456789, 0, false, false},
        {"12345678901234567890", 1234567890123456789, 1, false, false},
        {"12345678901234567891", 1234567890123456789, 1, false, true},
        {"1234567890.1234567891", 1234567890123456789, -9, false, true},
        {"1234567890.12345678900000000000000000", 1234567890123456789, -9, false, false},
        {"1234567890.123456789000000000000000001", 1234567890123456789, -9, false, true},
        {"100000000000000000000000000000000000000", 1000000000000000000, 20, false, false},
        {"6.853303705003845E134", 6853303705003845, 119, false, false},
        {"4.51874870854851e-10", 451874870854851, -24, false, false},
        {"1E+0005", 1, 5, false, false},
        {"0E99999", 0, 0, false, false},
        {"1E999999999999", 1, 100000000, false, false},
        {"1E-999999999999", 1, -100000000, false, false},
        {"-458.000000000000000000", 458, 0, true, false},
        {"74332910.543206900000000000", 743329105432069, -7, false, false},
        {"0.012345679012345680", 1234567901234568, -17, false, false},
        {"45029.1599625683", 450291599625683, -10, false, false},
        {"312887447568", 312887447568, 0, false, false},
        {"1.5E300", 15, 299, false, false},
        {"1.5E+00000300", 15, 299, false, false},
        {"1.5E-000000300", 15, -301, false, false},
        {"1E123456789", 1, 100000000, false, false},
        {"1000.", 1, 3, false, false},
        {"100.100", 1001, -1, false, false},
        {"0.1234567890123456789", 1234567890123456789, -19, false, false},
        {"0.12345678901234567891", 1234567890123456789, -19, false, true},
        {"12345678901234.56789", 1234567890123456789, -5, false, false},
        {"12345678901234.567891", 1234567890123456789, -5, false, true},
        {"9999999999999999999.000000000000", 9999999999999999999u, 0, false, false},
        {"99999999999999999999", 9999999999999999999u, 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TDecimalHead head;
        ASSERT_TRUE(ScanDecimal(c.text, head));
        TDecimalHead expected;
        expected.Mantissa = c.mantissa;
        expected.Exponent = c.exponent;
        EXPECT_EQ(HeadDigits(head), HeadDigits(expected));
        EXPECT_EQ(head.Negative, c.negative);
        EXPECT_EQ(head.Truncated, c.truncated);
    }
}

TEST(DecimalScan, RefusesEveryOtherNotation) {
    const char* texts[] = {
        "",          "-",          ".",
        "-.",        "+1",         "1e",
        "1E+",       "1E-",        "E5",
        "1.2.3",     "1..2",       "--1",
        "1-2",       "1 ",         " 1",
        "1x",        "1E5x",       "1E5.",
        "1Ee5",      "1E+-5",      "1.5E 5",
        "12345678x", "0.0000000x", "123456789012345678901x",
        "1.5E30x",   "1.5E+",      "1.5E-",
        "-.E5",      "1.5e1.5",    "1234567890123456.7890123456789x",
        "1\xb0",     "\xb0\x31",   "12345678901234567890123456789012x",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TDecimalHead head;
        EXPECT_FALSE(ScanDecimal(text, head));
    }
}

// A token inside a longer text: the bytes around it must not count, whatever its length.
TEST(DecimalScan, ReadsNothingOutsideItsText) {
    const std::string line = "99999999.99999999"
                             "1234567.25"
                             "99999999.9999999";
    for (std::size_t length = 1; length <= 10; ++length) {
        std::string_view text = std::string_view(line).substr(17, length);
        SCOPED_TRACE(std::string(text));
        TDecimalHead head;
        ASSERT_TRUE(ScanDecimal(text, head));
        std::string digits(text);
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
        EXPECT_EQ(head.Mantissa, std::stoull(digits));
    }
}

// Tokens of every length up to beyond the short ones, each in a block of its own size: a sanitizer build finds
// any read outside.
TEST(DecimalScan, ReadsNoByteBehindTokensOfAnyLength) {
    const std::string digits = "1234567890123456789012345678901234567890";
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t point = length == 1 ? 1 : 0; point <= length; point += 3) {
            std::string text = digits.substr(0, length);
            if (point < length) text[point] = '.';
            SCOPED_TRACE(text);
            auto block = std::make_unique<char[]>(text.size());
            std::copy(text.begin(), text.end(), block.get());
            TDecimalHead head;
            ASSERT_TRUE(ScanDecimal(std::string_view(block.get(), text.size()), head));
            std::string kept = text;
            kept.erase(std::remove(kept.begin(), kept.end(), '.'), kept.end());
            kept = kept.substr(0, 19);
            while (kept.back() == '0') kept.pop_back();
            std::uint64_t mantissa = head.Mantissa;
            while (mantissa % 10 == 0) mantissa /= 10;
            EXPECT_EQ(mantissa, std::stoull(kept));
        }
    }
}

namespace {

std::string RandomToken(std::mt19937_64& random) {
    static const char alphabet[] = "0000123456789999..--+eE \x01\xb0";
    std::string text;
    if (random() % 2 != 0) {
        // Mostly well-formed: sign, digits, point, digits, exponent.
        if (random() % 2 != 0) text += '-';
        for (std::size_t n = random() % 20; n > 0; --n) text += static_cast<char>('0' + random() % 10);
        if (random() % 4 != 0) text += '.';
        for (std::size_t n = random() % 24; n > 0; --n)
            text += static_cast<char>(random() % 3 == 0 ? '0' : '0' + random() % 10);
        if (random() % 3 == 0) {
            text += random() % 2 ? 'E' : 'e';
            if (random() % 3 == 0) text += '-';
            text.append(std::to_string(random() % 2000));
        }
        if (random() % 16 == 0 && !text.empty())
            text[random() % text.size()] = alphabet[random() % (sizeof alphabet - 1)];
        return text;
    }
    for (std::size_t n = random() % 36; n > 0; --n) text += alphabet[random() % (sizeof alphabet - 1)];
    return text;
}

} // namespace

// The scan against the exact reading of every digit: the same texts taken, the same sign, and the first 19
// significant digits with their power of ten, truncated exactly when a digit other than 0 is left out.
TEST(DecimalScan, AgreesWithTheExactReadingOnRandomTokens) {
    std::mt19937_64 random(23);
    for (int i = 0; i < 300000; ++i) {
        std::string text = RandomToken(random);
        TDecimal decimal;
        TDecimalHead head;
        bool read = ParseDecimal(text, decimal);
        ASSERT_EQ(ScanDecimal(text, head), read) << "\"" << text << "\"";
        if (!read) continue;
        ASSERT_EQ(head.Negative, decimal.Negative) << "\"" << text << "\"";
        std::size_t kept = std::min<std::size_t>(decimal.Digits.size(), 19);
        std::string expected = decimal.Digits.substr(0, kept);
        std::int64_t exponent = decimal.Exponent + static_cast<std::int64_t>(decimal.Digits.size() - kept);
        while (!expected.empty() && expected.back() == '0') {
            expected.pop_back();
            ++exponent;
        }
        if (expected.empty()) exponent = 0;
        auto [digits, power] = HeadDigits(head);
        ASSERT_EQ(digits, expected) << "\"" << text << "\"";
        ASSERT_EQ(power, exponent) << "\"" << text << "\"";
        bool truncated = decimal.Digits.find_first_not_of('0', kept) != std::string::npos;
        ASSERT_EQ(head.Truncated, truncated) << "\"" << text << "\"";
    }
}

namespace {

// The longest beginning of the text that ScanDecimal takes, the way the padded scan is to find it.
std::size_t LongestTakenBeginning(std::string_view text, TDecimalHead& head) {
    for (std::size_t length = text.size(); length > 0; --length)
        if (ScanDecimal(text.substr(0, length), head)) return length;
    return 0;
}

// The text in a buffer of its own, followed by the byte behind, a 0 that ends any number and the seven bytes that
// the scan may read behind that.
struct TPadded {
    explicit TPadded(std::string_view text, char behind)
        : Bytes(std::make_unique<char[]>(text.size() + 9)), Size(text.size()) {
        std::copy(text.begin(), text.end(), Bytes.get());
        std::fill(Bytes.get() + text.size(), Bytes.get() + text.size() + 9, '\0');
        Bytes[text.size()] = behind;
    }
    std::unique_ptr<char[]> Bytes;
    std::size_t Size;
};

// The padded scan against ScanDecimal on every beginning of the text: the longest one taken, and its head.
void ExpectPaddedAgreement(std::string_view text, char behind) {
    TPadded padded(text, behind);
    TDecimalHead expected, head;
    std::size_t length = LongestTakenBeginning(std::string_view(padded.Bytes.get(), padded.Size + 1), expected);
    const char* end = ScanPaddedDecimal(padded.Bytes.get(), head);
    if (length == 0) {
        ASSERT_EQ(end, nullptr) << "\"" << text << "\"";
        return;
    }
    ASSERT_EQ(end, padded.Bytes.get() + length) << "\"" << text << "\"";
    ASSERT_EQ(HeadDigits(head), HeadDigits(expected)) << "\"" << text << "\"";
    ASSERT_EQ(head.Negative, expected.Negative) << "\"" << text << "\"";
    ASSERT_EQ(head.Truncated, expected.Truncated) << "\"" << text << "\"";
}

} // namespace

// A number read where its buffer goes on behind it, as the tokenizer reads one from its window: the bytes behind
// end it, an exponent letter without digits is left behind, and the head is the one of the text taken.
TEST(DecimalScan, PaddedScanReadsTheLongestNumberAtTheStart) {
    const char* texts[] = {
        "0",
        "-0.000000000000000000",
        "1.",
        "-.5",
        "5.e3",
        "1e",
        "1E+",
        "1e-x",
        "1.5.3",
        "1e5e5",
        "1-2",
        "--1",
        "-",
        "-.",
        "-.e5",
        "00000000000000000000000000123.5",
        "0.00000000000000000000000000000000123",
        "-458.000000000000000000",
        "304155286803554.600000000000000000",
        "1234567890123456789",
        "12345678901234567891",
        "99999999999999999999.5",
        "1234567890.1234567890000000000000000001",
        "4.51874870854851E-10",
        "7.775164364338465E84",
        "1E0000000000000000000000005",
        "1E12345678",
        "1E123456789",
        "1E-99999999999999999999",
        "0E99999999999",
        "312887447568",
    };
    for (const char* text : texts)
        for (char behind : {'\0', '\n', ' ', 's', 'C', 'x', '.', 'e', '5'}) {
            SCOPED_TRACE(std::string(text) + " then " + std::to_string(behind));
            ExpectPaddedAgreement(text, behind);
        }
}

TEST(DecimalScan, PaddedScanAgreesOnRandomTokens) {
    std::mt19937_64 random(29);
    const char behind[] = {'\0', '\n', ' ', ')', 'd', 'S'};
    for (int i = 0; i < 60000; ++i) {
        std::string text = RandomToken(random);
        ExpectPaddedAgreement(text, behind[random() % sizeof behind]);
    }
}
