/*
 * Pairs integers with identifiers in three constant tables and searches them in both directions. A
 * caller takes the span of one table and passes it to IntToIdent when it has a number or to
 * IdentToInt when it has a name. Both searches run from the first row and stop at the first match,
 * so row order decides the result where a value occurs twice. The tables and their literals last
 * for the whole run, so the returned names need no copy.
 */
#include "paneldesc/streaming/NameTables.h"

#include "paneldesc/core/Unicode.h"

#include <array>

namespace {

// Red is the lowest byte: Rgb(255, 0, 0) is 255 and Rgb(0, 0, 255) is 16711680. Arguments must
// stay within 0 to 255, or they spill into the next channel.
constexpr std::int32_t Rgb(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }
// The top byte 0xFF makes the number negative, which keeps it apart from every Rgb value:
// System(15) is 0xFF00000F, or -16777201.
constexpr std::int32_t System(int index) { return static_cast<std::int32_t>(0xFF000000u | unsigned(index)); }

// The size is spelled out, so it must grow with each added row.
constexpr std::array<TIdentMapEntry, 52> Colors = {{
    {Rgb(0, 0, 0), "clBlack"},
    {Rgb(128, 0, 0), "clMaroon"},
    {Rgb(0, 128, 0), "clGreen"},
    {Rgb(128, 128, 0), "clOlive"},
    {Rgb(0, 0, 128), "clNavy"},
    {Rgb(128, 0, 128), "clPurple"},
    {Rgb(0, 128, 128), "clTeal"},
    {Rgb(128, 128, 128), "clGray"},
    {Rgb(192, 192, 192), "clSilver"},
    {Rgb(255, 0, 0), "clRed"},
    {Rgb(0, 255, 0), "clLime"},
    {Rgb(255, 255, 0), "clYellow"},
    {Rgb(0, 0, 255), "clBlue"},
    {Rgb(255, 0, 255), "clFuchsia"},
    {Rgb(0, 255, 255), "clAqua"},
    {Rgb(255, 255, 255), "clWhite"},
    {Rgb(192, 220, 192), "clMoneyGreen"},
    {Rgb(166, 202, 240), "clSkyBlue"},
    {Rgb(255, 251, 240), "clCream"},
    {Rgb(160, 160, 164), "clMedGray"},
    {System(10), "clActiveBorder"},
    {System(2), "clActiveCaption"},
    {System(12), "clAppWorkSpace"},
    {System(1), "clBackground"},
    {System(15), "clBtnFace"},
    {System(20), "clBtnHighlight"},
    {System(16), "clBtnShadow"},
    {System(18), "clBtnText"},
    {System(9), "clCaptionText"},
    {0x20000000, "clDefault"},
    {System(27), "clGradientActiveCaption"},
    {System(28), "clGradientInactiveCaption"},
    {System(17), "clGrayText"},
    {System(13), "clHighlight"},
    {System(14), "clHighlightText"},
    {System(26), "clHotLight"},
    {System(11), "clInactiveBorder"},
    {System(3), "clInactiveCaption"},
    {System(19), "clInactiveCaptionText"},
    {System(24), "clInfoBk"},
    {System(23), "clInfoText"},
    {System(4), "clMenu"},
    {System(30), "clMenuBar"},
    {System(29), "clMenuHighlight"},
    {System(7), "clMenuText"},
    {0x1FFFFFFF, "clNone"},
    {System(0), "clScrollBar"},
    {System(21), "cl3DDkShadow"},
    {System(22), "cl3DLight"},
    {System(5), "clWindow"},
    {System(6), "clWindowFrame"},
    {System(8), "clWindowText"},
}};

// The value -22 has two names. It turns into crSizeAll, the earlier row, while both names turn
// into -22.
constexpr std::array<TIdentMapEntry, 22> Cursors = {{
    {0, "crDefault"},   {-2, "crArrow"},    {-3, "crCross"},     {-4, "crIBeam"},    {-6, "crSizeNESW"},
    {-7, "crSizeNS"},   {-8, "crSizeNWSE"}, {-9, "crSizeWE"},    {-10, "crUpArrow"}, {-11, "crHourGlass"},
    {-12, "crDrag"},    {-13, "crNoDrop"},  {-14, "crHSplit"},   {-15, "crVSplit"},  {-16, "crMultiDrag"},
    {-17, "crSQLWait"}, {-18, "crNo"},      {-19, "crAppStart"}, {-20, "crHelp"},    {-21, "crHandPoint"},
    {-22, "crSizeAll"}, {-22, "crSize"},
}};

constexpr std::array<TIdentMapEntry, 18> Charsets = {{
    {0, "ANSI_CHARSET"},
    {1, "DEFAULT_CHARSET"},
    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},
    {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},
    {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},
    {162, "TURKISH_CHARSET"},
    {177, "HEBREW_CHARSET"},
    {178, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},
    {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
}};

} // namespace

std::span<const TIdentMapEntry> ColorNames() { return Colors; }
std::span<const TIdentMapEntry> CursorNames() { return Cursors; }
std::span<const TIdentMapEntry> CharsetNames() { return Charsets; }

std::optional<std::string_view> IntToIdent(std::span<const TIdentMapEntry> table, std::int32_t value) {
    for (const auto& entry : table)
        if (entry.Value == value) return entry.Name;
    // An optional is needed because 0 and negative numbers are ordinary values: cursor -5 has no
    // row and gives none.
    return std::nullopt;
}

std::optional<std::int32_t> IdentToInt(std::span<const TIdentMapEntry> table, std::string_view name) {
    // "CLRED" finds clRed and gives 255.
    for (const auto& entry : table)
        if (SameText(entry.Name, name)) return entry.Value;
    return std::nullopt;
}
