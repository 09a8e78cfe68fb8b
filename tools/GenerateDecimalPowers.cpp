// Prints library/numbers/src/DecimalPowerRows.cpp, the rows of DecimalPowers.h, to standard output; from the top
// of the repository, after a release build:
//     build/release/tools/generate-decimal-powers > library/numbers/src/DecimalPowerRows.cpp
// The test decimal_power_rows_in_step fails when the committed file differs from this output.

#include "paneldesc/numbers/BigUnsigned.h"
#include "paneldesc/numbers/DecimalPowers.h"

#include <cinttypes>
#include <cstdio>

namespace {

// floor(10^exponent * 2^-e) with e chosen so that the result lies in [2^127, 2^128). 10^n = 5^n * 2^n, so only
// the power of five needs big numbers; the power of two goes into e.
TPowerRow ExactRow(int exponent) {
    TBigUnsigned five(1);
    five.MultiplyPow5(exponent < 0 ? -exponent : exponent);
    std::int64_t length = five.BitLength();
    if (exponent >= 0) {
        // The upper 128 bits of 5^n, padded with zeros when 5^n is shorter.
        five.ShiftLeft(length < 128 ? 128 - length : 0);
        std::int64_t from = length < 128 ? 0 : length - 128;
        return {five.BitsFrom(from + 64, 64), five.BitsFrom(from, 64),
                static_cast<std::int32_t>(exponent + length - 128)};
    }
    // 2^(length + 127) / 5^n lies in [2^127, 2^128) because 5^n lies in [2^(length - 1), 2^length); the quotient
    // comes in two halves of 64 bits, each one's remainder carrying on to the next.
    TBigUnsigned numerator(1);
    numerator.ShiftLeft(length + 63);
    std::uint64_t high = DivideSmallQuotient(numerator, five, 64);
    numerator.ShiftLeft(64);
    std::uint64_t low = DivideSmallQuotient(numerator, five, 64);
    return {high, low, static_cast<std::int32_t>(exponent - length - 127)};
}

void PrintRow(int exponent) {
    TPowerRow row = ExactRow(exponent);
    std::printf("    {0x%016" PRIX64 ", 0x%016" PRIX64 ", %" PRId32 "},\n", row.High, row.Low, row.Exponent);
}

} // namespace

int main() {
    std::printf("#include \"paneldesc/numbers/DecimalPowers.h\"\n"
                "\n"
                "// Printed by tools/GenerateDecimalPowers.cpp with the exact big-number arithmetic; edit that\n"
                "// program, not this file, and regenerate the file with\n"
                "//     build/release/tools/generate-decimal-powers > library/numbers/src/DecimalPowerRows.cpp\n"
                "// The test decimal_power_rows_in_step checks that the two agree; DecimalPowersTest recomputes\n"
                "// every row.\n"
                "// One row a line, as printed.\n"
                "// clang-format off\n"
                "const TPowerRow PowerRows[PowerRowCount] = {\n");
    for (int i = 0; i < PowerRowCount; ++i) PrintRow((PowerRowFirst + i) * PowerRowStep);
    std::printf("};\n"
                "\n"
                "// Every power from 10^NearPowerFirst on, each on its own row; generated in the same way.\n"
                "const TPowerRow NearPowerRows[NearPowerCount] = {\n");
    for (int i = 0; i < NearPowerCount; ++i) PrintRow(NearPowerFirst + i);
    std::printf("};\n"
                "// clang-format on\n");
    return std::ferror(stdout) || std::fflush(stdout) != 0 ? 1 : 0;
}
