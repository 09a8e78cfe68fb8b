/*
 * Compares two UTF-8 decoders, one that is given the end of the input and one that is not, with a
 * slow reference built from a table of byte ranges. The reference shares no code with them, so a
 * common mistake is unlikely to hide. A second test checks the lead byte table, which has an entry
 * for bytes that cannot start a character too.
 */
#include "paneldesc/core/UnicodeChars.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// The well-formed sequences as the Unicode standard tabulates them: for each lead byte, the range of its second
// byte; the later continuation bytes range over 80 to BF.
struct TWellFormed {
    // 0 marks a byte that cannot start a character.
    unsigned Length;
    unsigned SecondLow;
    unsigned SecondHigh;
};

TWellFormed ReferenceRange(unsigned lead) {
    if (lead < 0x80) return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    // Must come before the range E1 to EF, which contains ED. The upper limit 9F keeps the
    // surrogates out, as the lower limit A0 of E0 keeps out overlong forms.
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

TScalar ReferenceDecode(const std::array<unsigned char, 4>& bytes) {
    const TWellFormed range = ReferenceRange(bytes[0]);
    if (range.Length == 0) return {0, 0};
    if (range.Length == 1) return {bytes[0], 1};
    if (bytes[1] < range.SecondLow || bytes[1] > range.SecondHigh) return {0, 0};
    for (unsigned k = 2; k < range.Length; ++k)
        if (bytes[k] < 0x80 || bytes[k] > 0xBF) return {0, 0};
    // The shift strips the length bits from the lead. For E4 BF 9D the mask is 0F, which leaves 4;
    // adding 3F and then 1D, six bits each, gives 4FDD.
    char32_t value = bytes[0] & (0xFF >> (range.Length + 1));
    for (unsigned k = 1; k < range.Length; ++k) value = value << 6 | (bytes[k] & 0x3F);
    return {value, range.Length};
}

TEST(UnicodeChars, BothFormsOfTheDecoderAgreeWithTheTableOfWellFormedSequences) {
    // The later bytes at the edges of the continuation range and beyond them.
    const unsigned later[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    int mismatches = 0;
    for (unsigned b0 = 0; b0 < 256; ++b0) {
        for (unsigned b1 = 0; b1 < 256; ++b1) {
            for (unsigned b2 : later) {
                for (unsigned b3 : later) {
                    const std::array<unsigned char, 4> bytes = {
                        static_cast<unsigned char>(b0), static_cast<unsigned char>(b1), static_cast<unsigned char>(b2),
                        static_cast<unsigned char>(b3)};
                    const TScalar expected = ReferenceDecode(bytes);
                    // This form gets no end, so it is handed a full four bytes even when the
                    // character is shorter.
                    const TScalar actual = DecodeUtf8Word(bytes.data());
                    const TUtf8Step checked = DecodeUtf8(bytes.data(), bytes.data() + bytes.size());
                    const bool wellFormed = expected.Length != 0;
                    const bool sameValues = actual.Value == expected.Value && checked.Value == expected.Value &&
                                            checked.Length == expected.Length;
                    // For ill-formed bytes only the refusal has to agree; the value and the length
                    // of the checked step are not compared then.
                    const bool same = actual.Length == expected.Length && checked.WellFormed == wellFormed &&
                                      (!wellFormed || sameValues);
                    // The count goes up for each mismatch, but only the first five are printed.
                    if (!same && ++mismatches <= 5)
                        ADD_FAILURE() << std::hex << b0 << ' ' << b1 << ' ' << b2 << ' ' << b3 << ": length "
                                      << actual.Length << " value " << unsigned(actual.Value) << ", expected length "
                                      << expected.Length << " value " << unsigned(expected.Value);
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(UnicodeChars, LeadBytesCoverTheirCharacters) {
    struct TCase {
        const char* Name;
        unsigned Lead;
        unsigned Length;
        unsigned Covered;
    } cases[] = {
        {"ASCII", 'a', 1, 0x1},
        {"control", 0x0A, 1, 0x1},
        {"two bytes", 0xC3, 2, 0x3},
        {"three bytes", 0xE3, 3, 0x7},
        {"four bytes", 0xF0, 4, 0xF},
        {"never a lead", 0xFF, 1, 0x1},
        {"a continuation byte", 0x80, 1, 0x1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Covered has one low bit set per byte of the character: length 3 gives 7. Bytes that
        // cannot lead count as length 1 here, where the decoder reports 0.
        EXPECT_EQ(Utf8Leads[c.Lead].Length, c.Length);
        EXPECT_EQ(Utf8Leads[c.Lead].Covered, c.Covered);
    }
}

} // namespace
