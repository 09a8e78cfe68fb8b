/*
 * Appends string values to a text buffer, either as one quoted run or through the layout kernels
 * that the caller passes in. AppendQuotedString takes only a short string whose bytes are all
 * quotable; otherwise it returns false before it touches the buffer. The AppendStringValue
 * overloads write '' for an empty value themselves and hand any other to the kernel for its
 * coding.
 */
#include "paneldesc/textwriter/TextLayout.h"

#include "paneldesc/textwriter/ByteClasses.h"
#include "paneldesc/textwriter/StringKernels.h"
#include "paneldesc/textwriter/StringLines.h"

#include <algorithm>
#include <bit>
#include <string>

const char DigitPairs[201] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                             "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                             "8081828384858687888990919293949596979899";

namespace {
// The lowest count bits, all 64 from count 64 up; without a branch.
inline std::uint64_t LowBits(std::size_t count) {
    // A shift by 64 is undefined for a 64-bit value, so those counts are answered apart; count 3
    // gives 8 - 1 = 7.
    return count >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1;
}
} // namespace

bool AppendQuotedString(TTextBuffer& out, std::string_view bytes) {
    const std::size_t count = bytes.size();
    if (count == 0 || count > UnitsPerLine) return false;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::uint64_t quotable = 0;
    // Bit i stands for byte i. A count of 20 takes two blocks, and the mask below drops bits 20 to
    // 31, which lie past the string.
    for (std::size_t k = 0; k < count; k += 16) quotable |= QuotableBytes(s + k) << k;
    if ((quotable & LowBits(count)) != LowBits(count)) return false;
    static_assert(StringReadSlack >= UnitsPerLine && TTextBuffer::Slack >= UnitsPerLine);
    char* p = out.Room(count + 2);
    *p = '\'';
    // Copies a fixed length whatever the count, so it reads and writes past the string within the
    // slack asserted above. The closing quote must come after it, or the surplus would overwrite
    // it.
    std::memcpy(p + 1, s, UnitsPerLine);
    p[count + 1] = '\'';
    out.Commit(p + count + 2);
    return true;
}

void AppendStringValue(TTextBuffer& out, std::string_view bytes, TStringCoding coding, int level,
                       const TStringKernels& kernels) {
    if (bytes.empty()) {
        out.Append("''");
        return;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    switch (coding) {
    case TStringCoding::Ascii:
    case TStringCoding::Utf8: kernels.LayoutUtf8(out, s, s + bytes.size(), level); return;
    case TStringCoding::Utf16Le:
        if constexpr (std::endian::native == std::endian::little) {
            kernels.LayoutUnits(out, reinterpret_cast<const char16_t*>(s), bytes.size() / 2, level);
        } else {
            // Puts each unit together low byte first: 41 00 becomes 0041. An odd last byte is
            // dropped, as 5 / 2 = 2.
            std::u16string units(bytes.size() / 2, u'\0');
            for (std::size_t i = 0; i < units.size(); ++i)
                units[i] = static_cast<char16_t>(s[2 * i] | s[2 * i + 1] << 8);
            kernels.LayoutUnits(out, units.data(), units.size(), level);
        }
        return;
    }
}

void AppendStringValue(TTextBuffer& out, std::u16string_view units, int level, const TStringKernels& kernels) {
    if (units.empty()) {
        out.Append("''");
        return;
    }
    kernels.LayoutUnits(out, units.data(), units.size(), level);
}
