/*
 * Implements arbitrary-size unsigned arithmetic on 32-bit limbs, lowest first. The top limb is
 * never 0 and zero has no limbs; comparison and bit length depend on this, so operations that can
 * clear the top limb end with Trim. Division is done bit by bit from comparison, subtraction and
 * shifting.
 */
#include "paneldesc/numbers/BigUnsigned.h"

void TBigUnsigned::MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : FLimbs) {
        // Cannot overflow: (2^32-1)^2 plus a carry of at most 2^32-1 stays below 2^64. The factor
        // must not be 0 for a nonzero number, since no Trim follows.
        carry += std::uint64_t(limb) * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) FLimbs.push_back(static_cast<std::uint32_t>(carry));
}

void TBigUnsigned::MultiplyPow5(std::int64_t count) {
    // The largest power of five that fits a limb. A count of 30 takes two such steps and then one
    // multiplication by 5^4 = 625.
    constexpr std::uint32_t Pow5To13 = 1220703125;
    for (; count >= 13; count -= 13) MultiplyAdd(Pow5To13, 0);
    std::uint32_t rest = 1;
    for (; count > 0; --count) rest *= 5;
    MultiplyAdd(rest, 0);
}

void TBigUnsigned::ShiftLeft(std::int64_t bits) {
    // Zero must return here, or the limbs inserted below would give it a top limb of 0.
    if (FLimbs.empty() || bits <= 0) return;
    std::size_t limbs = static_cast<std::size_t>(bits / 32);
    int rest = static_cast<int>(bits % 32);
    // A rest of 0 is left out because shifting a 32-bit limb by 32 is undefined.
    if (rest != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : FLimbs) {
            std::uint32_t next = limb >> (32 - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry != 0) FLimbs.push_back(carry);
    }
    FLimbs.insert(FLimbs.begin(), limbs, 0);
}

void TBigUnsigned::ShiftRightOne() {
    for (std::size_t i = 0; i < FLimbs.size(); ++i) {
        // Going upward reads the next limb before it is shifted itself.
        std::uint32_t high = i + 1 < FLimbs.size() ? FLimbs[i + 1] << 31 : 0;
        FLimbs[i] = (FLimbs[i] >> 1) | high;
    }
    Trim();
}

void TBigUnsigned::Subtract(const TBigUnsigned& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < FLimbs.size(); ++i) {
        std::int64_t difference = std::int64_t(FLimbs[i]) - borrow - (i < other.FLimbs.size() ? other.FLimbs[i] : 0);
        borrow = difference < 0 ? 1 : 0;
        // Adds 2^32 back when the limb borrowed. For limbs {0, 1} minus {1}, the low limb becomes
        // 0xFFFFFFFF and the upper one 0, which Trim removes.
        FLimbs[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    Trim();
}

std::uint64_t TBigUnsigned::BitsFrom(std::int64_t from, int count) const {
    std::uint64_t bits = 0;
    for (int k = count - 1; k >= 0; --k) bits = (bits << 1) | (Bit(from + k) ? 1 : 0);
    return bits;
}

bool TBigUnsigned::AnyBitBelow(std::int64_t bit) const {
    std::size_t whole = static_cast<std::size_t>(bit / 32);
    for (std::size_t i = 0; i < whole && i < FLimbs.size(); ++i)
        if (FLimbs[i] != 0) return true;
    int rest = static_cast<int>(bit % 32);
    // For bit 35, limb 0 was checked whole above, and the mask 7 tests the low three bits of limb
    // 1.
    return rest != 0 && whole < FLimbs.size() && (FLimbs[whole] & ((std::uint32_t(1) << rest) - 1)) != 0;
}

std::int64_t TBigUnsigned::BitLength() const {
    if (FLimbs.empty()) return 0;
    // The top limb is nonzero, as __builtin_clz needs: limbs {0, 5} give 32 + 3 = 35.
    return std::int64_t(FLimbs.size() - 1) * 32 + (32 - __builtin_clz(FLimbs.back()));
}

int Compare(const TBigUnsigned& a, const TBigUnsigned& b) {
    if (a.FLimbs.size() != b.FLimbs.size()) return a.FLimbs.size() < b.FLimbs.size() ? -1 : 1;
    for (std::size_t i = a.FLimbs.size(); i-- > 0;)
        if (a.FLimbs[i] != b.FLimbs[i]) return a.FLimbs[i] < b.FLimbs[i] ? -1 : 1;
    return 0;
}

bool TBigUnsigned::Bit(std::int64_t bit) const {
    std::size_t limb = static_cast<std::size_t>(bit / 32);
    return limb < FLimbs.size() && ((FLimbs[limb] >> (bit % 32)) & 1) != 0;
}

void TBigUnsigned::Trim() {
    while (!FLimbs.empty() && FLimbs.back() == 0) FLimbs.pop_back();
}

std::uint64_t DivideSmallQuotient(TBigUnsigned& numerator, TBigUnsigned denominator, int bits) {
    // Long division on a shifted copy; the denominator must not be 0. For 23 / 5 with 3 bits it
    // tries 20, 10 and 5: only 20 fits, leaving quotient 4 and remainder 3.
    denominator.ShiftLeft(bits - 1);
    std::uint64_t quotient = 0;
    for (int bit = bits - 1; bit >= 0; --bit) {
        if (Compare(numerator, denominator) >= 0) {
            numerator.Subtract(denominator);
            quotient |= std::uint64_t(1) << bit;
        }
        denominator.ShiftRightOne();
    }
    return quotient;
}

// Gives -1 below half, 0 for a tie and 1 above: remainder 3 of denominator 5 compares 6 with 5 and
// gives 1.
int CompareHalf(TBigUnsigned remainder, const TBigUnsigned& denominator) {
    remainder.ShiftLeft(1);
    return Compare(remainder, denominator);
}
