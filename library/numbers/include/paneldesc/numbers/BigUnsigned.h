#pragma once
// A non-negative integer of any size, for the exact decimal-to-binary conversions.

#include <cstdint>
#include <vector>

class TBigUnsigned {
public:
    explicit TBigUnsigned(std::uint32_t value = 0) {
        if (value != 0) FLimbs.push_back(value);
    }

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend);
    void MultiplyPow5(std::int64_t count);
    void ShiftLeft(std::int64_t bits);
    void ShiftRightOne();
    // Requires other <= *this.
    void Subtract(const TBigUnsigned& other);

    // The count bits (at most 64) from bit from on; bits beyond the top are 0.
    std::uint64_t BitsFrom(std::int64_t from, int count) const;
    // Some bit below the given one is set.
    bool AnyBitBelow(std::int64_t bit) const;
    std::int64_t BitLength() const;
    bool IsZero() const { return FLimbs.empty(); }

    friend int Compare(const TBigUnsigned& a, const TBigUnsigned& b);

private:
    bool Bit(std::int64_t bit) const;
    void Trim();

    std::vector<std::uint32_t> FLimbs;
};

// Divides numerator by denominator when the quotient is known to be below 2^bits (bits at most 64); the
// numerator becomes the remainder. Returns the quotient.
std::uint64_t DivideSmallQuotient(TBigUnsigned& numerator, TBigUnsigned denominator, int bits);
// Compares twice the remainder with the denominator: the rounding direction of a quotient.
int CompareHalf(TBigUnsigned remainder, const TBigUnsigned& denominator);
