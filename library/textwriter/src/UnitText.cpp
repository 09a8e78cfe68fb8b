/*
 * Builds a table with one packed word for each 16-bit unit: its text in the low bytes and the
 * text's length from bit 48.
 */
#include "paneldesc/textwriter/UnitText.h"

#include "paneldesc/textwriter/TextLayout.h"

#include <array>

namespace {
TUnitText MakeUnitText(unsigned unit) {
    if (IsQuotable(unit)) return unit | TUnitText(1) << 48 | TUnitText(1) << 56;
    char text[8] = {'#'};
    char* end = PutUnsigned(text + 1, unit);
    std::size_t length = static_cast<std::size_t>(end - text);
    TUnitText word = 0;
    // Unit 10, when not quotable, gives "#10" with length 3; the longest, "#65535", has six bytes.
    std::memcpy(&word, text, length);
    return word | TUnitText(length) << 48;
}
} // namespace

const TUnitText* MakeUnitTexts() {
    // Made once and kept for the life of the process.
    static std::array<TUnitText, 0x10000> texts;
    for (unsigned unit = 0; unit < 0x10000; ++unit) texts[unit] = MakeUnitText(unit);
    return texts.data();
}
