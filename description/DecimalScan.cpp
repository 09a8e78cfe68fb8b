#include "DecimalScan.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr int KeptDigits = 19;

bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Eight characters at once, on little-endian hosts (the first character in the lowest byte).
constexpr bool EightAtOnce = std::endian::native == std::endian::little;

std::uint64_t Load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

bool AreEightDigits(std::uint64_t word) {
    return ((word & 0xF0F0F0F0F0F0F0F0) | (((word + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) ==
           0x3333333333333333;
}

// The value of eight digits, combined in pairs, fours and the eight.
std::uint64_t EightDigitsValue(std::uint64_t word) {
    word -= 0x3030303030303030;
    word = (word * 10) + (word >> 8);
    return (((word & 0x000000FF000000FF) * (100 + (1000000ull << 32))) +
            (((word >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32)))) >>
           32;
}

constexpr std::uint64_t EightZeros = 0x3030303030303030;

const char* SkipZeros(const char* p, const char* end) {
    if constexpr (EightAtOnce)
        while (end - p >= 8 && Load8(p) == EightZeros) p += 8;
    while (p != end && *p == '0') ++p;
    return p;
}

// Reads the digits from p on into the head: the first 19 significant ones into the mantissa, the rest only as a
// power of ten. Digits of the fraction lower the exponent; leading zeros must have been skipped.
class TDigitReader {
public:
    explicit TDigitReader(TDecimalHead& head) : FHead(head) {}

    const char* Read(const char* p, const char* end, bool fraction) {
        const char* start = p;
        if constexpr (EightAtOnce) {
            while (FKept <= KeptDigits - 8 && end - p >= 8 && AreEightDigits(Load8(p))) {
                FHead.Mantissa = FHead.Mantissa * 100000000 + EightDigitsValue(Load8(p));
                FKept += 8;
                p += 8;
            }
        }
        for (; FKept < KeptDigits && p != end && IsDigit(*p); ++p, ++FKept)
            FHead.Mantissa = FHead.Mantissa * 10 + std::uint64_t(*p - '0');
        if (fraction) FHead.Exponent -= p - start;
        return FKept < KeptDigits ? p : Drop(p, end, fraction);
    }

private:
    // Digits beyond the kept ones: each of the whole part raises the exponent.
    const char* Drop(const char* p, const char* end, bool fraction) {
        const char* start = p;
        for (; p != end && IsDigit(*p); ++p) {
            if (*p != '0') FHead.Truncated = true;
            if constexpr (EightAtOnce)
                while (end - p >= 9 && Load8(p + 1) == EightZeros) p += 8;
        }
        if (!fraction) FHead.Exponent += p - start;
        return p;
    }

    TDecimalHead& FHead;
    int FKept = 0;
};

// The exponent behind "E": an optional sign and at least one digit, up to the end.
bool ReadExponent(const char* p, const char* end, std::int64_t& exponent) {
    // Exponents beyond this bound are saturated; every format overflows or underflows long before.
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
    p = reader.Read(SkipZeros(p, end), end, false);
    bool anyDigit = p != digits;
    if (p != end && *p == '.') {
        const char* fraction = ++p;
        if (head.Mantissa == 0) {
            p = SkipZeros(p, end);
            head.Exponent -= p - fraction;
        }
        p = reader.Read(p, end, true);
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
