/*
 * Checks how ScanDecimal splits a decimal text into sign, mantissa, power of ten and a flag for
 * lost digits. One table gives the parts expected of accepted texts, another the texts to refuse,
 * and the last test scans a token with other digits directly around it.
 */
#include "description/DecimalScan.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

TEST(DecimalScan, KeepsNineteenSignificantDigitsAndThePowerOfTen) {
    struct Case {
        const char* text;
        // Nineteen digits are the most that fit 64 bits whatever they are: 9999999999999999999 is
        // below 2^64.
        std::uint64_t mantissa;
        std::int64_t exponent;
        bool negative, truncated;
    };
    // Digits count from the first that is not 0. 1234567890.1234567891 has twenty, so the last is
    // dropped, the exponent is -9 and truncated is set; dropped zeros do not set it. A written
    // exponent is added to the shift of the point: 6.853303705003845E134 gives 134 - 15 = 119.
    // Zero has exponent 0 whatever is written, and huge exponents stop at 100000000 either way.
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
        {"114.000000000000000000", 1140000000000000000, -16, false, false},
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TDecimalHead head;
        ASSERT_TRUE(ScanDecimal(c.text, head));
        EXPECT_EQ(head.Mantissa, c.mantissa);
        EXPECT_EQ(head.Exponent, c.exponent);
        EXPECT_EQ(head.Negative, c.negative);
        EXPECT_EQ(head.Truncated, c.truncated);
    }
}

TEST(DecimalScan, RefusesEveryOtherNotation) {
    // A digit is required in the number and again after an E, and a plus sign is accepted only in
    // the exponent. The long entries end in an x behind many digits, so the text must be checked
    // to its end even where digits no longer enter the mantissa.
    const char* texts[] = {
        "",     "-",     ".",     "-.",    "+1",     "1e",       "1E+",         "1E-",
        "E5",   "1.2.3", "1..2",  "--1",   "1-2",    "1 ",       " 1",          "1x",
        "1E5x", "1E5.",  "1Ee5",  "1E+-5", "1.5E 5", "12345678x", "0.0000000x", "123456789012345678901x",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TDecimalHead head;
        EXPECT_FALSE(ScanDecimal(text, head));
    }
}

// A token inside a longer text: the bytes around it must not count, whatever its length.
TEST(DecimalScan, ReadsNothingOutsideItsText) {
    // The token begins at offset 17, behind eight digits, a point and eight digits.
    const std::string line = "99999999.99999999" "1234567.25" "99999999.9999999";
    for (std::size_t length = 1; length <= 10; ++length) {
        std::string_view text = std::string_view(line).substr(17, length);
        SCOPED_TRACE(std::string(text));
        TDecimalHead head;
        ASSERT_TRUE(ScanDecimal(text, head));
        std::string digits(text);
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
        // At most nine digits remain without the point, so none is dropped: length 8 reads
        // "1234567." as 1234567, and length 10 gives 123456725.
        EXPECT_EQ(head.Mantissa, std::stoull(digits));
    }
}
