#include "DecimalScan.h"

#include <algorithm>

namespace {

constexpr int KeptDigits = 19;

bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The digits from p on, as many as there are; those after the point lower the exponent.
class TDigitReader {
public:
    explicit TDigitReader(TDecimalHead& head) : FHead(head) {}

    const char* Whole(const char* p, const char* end) {
        for (; p != end && IsDigit(*p); ++p) {
            if (FKept < KeptDigits) Keep(*p);
            else Drop(*p, 1);
        }
        return p;
    }

    const char* Fraction(const char* p, const char* end) {
        for (; p != end && IsDigit(*p); ++p) {
            if (FKept < KeptDigits) {
                Keep(*p);
                --FHead.Exponent;
            } else {
                Drop(*p, 0);
            }
        }
        return p;
    }

private:
    void Keep(char c) {
        FHead.Mantissa = FHead.Mantissa * 10 + std::uint64_t(c - '0');
        // Leading zeros are no significant digits.
        if (FHead.Mantissa != 0) ++FKept;
    }
    void Drop(char c, int exponentStep) {
        FHead.Exponent += exponentStep;
        if (c != '0') FHead.Truncated = true;
    }

    TDecimalHead& FHead;
    int FKept = 0;
};

// The exponent behind "E": an optional sign and at least one digit, up to the end.
bool ReadExponent(const char* p, const char* end, std::int64_t& exponent) {
    constexpr std::int64_t ExponentBound = 100000000;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    if (p == end) return false;
    std::int64_t value = 0;
    for (; p != end && IsDigit(*p); ++p) value = std::min(value * 10 + (*p - '0'), ExponentBound);
    if (p != end) return false;
    exponent = negative ? -value : value;
    return true;
}

} // namespace

bool ScanDecimal(std::string_view text, TDecimalHead& head) {
    const char* p = text.data();
    const char* end = p + text.size();
    if (p != end && *p == '-') {
        head.Negative = true;
        ++p;
    }
    const char* digits = p;
    TDigitReader reader(head);
    p = reader.Whole(p, end);
    bool anyDigit = p != digits;
    if (p != end && *p == '.') {
        const char* fraction = ++p;
        p = reader.Fraction(p, end);
        anyDigit = anyDigit || p != fraction;
    }
    if (!anyDigit) return false;
    if (p != end && (*p == 'E' || *p == 'e')) {
        std::int64_t exponent = 0;
        if (!ReadExponent(p + 1, end, exponent)) return false;
        head.Exponent += exponent;
    } else if (p != end) {
        return false;
    }
    if (head.Mantissa == 0) head.Exponent = 0;
    return true;
}
