#pragma once
// The text of each UTF-16 unit in a string value.

#include <cstdint>
#include <cstring>

// A unit between apostrophes stands for itself; any other is "#" and its code in decimal. The text lies in the low
// six bytes, its length in the seventh, and the eighth is 1 for a unit that stands between apostrophes, so that
// storing the whole word and advancing by the length writes the text.
using TUnitText = std::uint64_t;

inline bool IsQuotable(unsigned unit) { return unit >= 32 && unit <= 127 && unit != '\''; }

const TUnitText* MakeUnitTexts();

// The texts of all 65536 units, made on first use.
inline const TUnitText* UnitTexts() {
    static const TUnitText* const texts = MakeUnitTexts();
    return texts;
}

inline std::size_t TextLength(TUnitText text) { return (text >> 48) & 0xFF; }
inline bool TextIsQuoted(TUnitText text) { return (text >> 56) != 0; }
