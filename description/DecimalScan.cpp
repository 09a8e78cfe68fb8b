#include "DecimalScan.h"

#include "EightDigits.h"
#include "PowersOfTen.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr int KeptDigits = 19;

bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The text's bytes from p on, eight at a time, the first in the lowest byte and zeros beyond the end. Never
// reads outside the text: the last eight bytes are read and shifted when fewer than eight remain.
class TWords {
public:
    TWords(const char* begin, const char* end) : FBegin(begin), FEnd(end) {}

    std::uint64_t At(const char* p) const {
        auto rest = static_cast<std::size_t>(FEnd - p);
        if (rest >= 8) return Load(p);
        if (rest == 0) return 0;
        if (FEnd - FBegin >= 8) return Load(FEnd - 8) >> (8 * (8 - rest));
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < rest; ++i)
            word |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
        return word;
    }

private:
    static std::uint64_t Load(const char* p) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        return word;
    }

    const char* FBegin;
    const char* FEnd;
};

int LeadingZeros(std::uint64_t word) {
    std::uint64_t other = word ^ EightZeros;
    return other == 0 ? 8 : __builtin_ctzll(other) / 8;
}

const char* SkipZeros(const TWords& words, const char* p, const char* end) {
    if (p == end || *p != '0') return p;
    for (int count = 8; count == 8; p += count) count = LeadingZeros(words.At(p));
    return p;
}

// Reads the digits from p on: the first 19 significant ones into the mantissa, the rest only as a power of
// ten. Digits of the fraction lower the exponent; leading zeros must have been skipped. Holds its state itself,
// so that it stays in registers.
class TDigitReader {
public:
    explicit TDigitReader(const TWords& words) : FWords(words) {}

    template <bool Fraction> const char* Read(const char* p) {
        for (;;) {
            std::uint64_t word = FWords.At(p);
            int count = LeadingDigits(word);
            if (count == 0) return p;
            int kept = std::min(count, KeptDigits - FKept);
            if (kept > 0) {
                FMantissa = FMantissa * TenPowers[kept] + DigitsValue(word, kept);
                FKept += kept;
                if (Fraction) FExponent -= kept;
            }
            if (kept < count) Drop<Fraction>(word, kept, count);
            p += count;
            if (count < 8) return p;
        }
    }

    void AddExponent(std::int64_t exponent) { FExponent += exponent; }
    std::uint64_t Mantissa() const { return FMantissa; }

    void Fill(TDecimalHead& head) const {
        head.Mantissa = FMantissa;
        head.Exponent = FMantissa == 0 ? 0 : FExponent;
        head.Truncated = FTruncated;
    }

private:
    // The word's digits from kept to count are beyond the kept ones: each of the whole part raises the
    // exponent.
    template <bool Fraction> void Drop(std::uint64_t word, int kept, int count) {
        std::uint64_t dropped = (word ^ EightZeros) >> (8 * kept);
        if (count < 8) dropped &= (std::uint64_t(1) << (8 * (count - kept))) - 1;
        if (dropped != 0) FTruncated = true;
        if (!Fraction) FExponent += count - kept;
    }

    const TWords& FWords;
    std::uint64_t FMantissa = 0;
    std::int64_t FExponent = 0;
    int FKept = 0;
    bool FTruncated = false;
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
    head.Negative = p != end && *p == '-';
    if (head.Negative) ++p;
    const char* digits = p;
    TWords words(text.data(), end);
    TDigitReader reader(words);
    p = reader.Read<false>(SkipZeros(words, p, end));
    bool anyDigit = p != digits;
    if (p != end && *p == '.') {
        const char* fraction = ++p;
        if (reader.Mantissa() == 0) {
            p = SkipZeros(words, p, end);
            reader.AddExponent(fraction - p);
        }
        p = reader.Read<true>(p);
        anyDigit = anyDigit || p != fraction;
    }
    if (!anyDigit) return false;
    if (p != end && (*p == 'E' || *p == 'e')) {
        std::int64_t exponent = 0;
        if (!ReadExponent(p + 1, end, exponent)) return false;
        reader.AddExponent(exponent);
    } else if (p != end) {
        return false;
    }
    reader.Fill(head);
    return true;
}
