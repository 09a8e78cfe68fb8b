/*
 * Holds colours as 32-bit numbers and a font as a set of plain values with one change callback.
 * The font's inline setters go through a single comparison, so the callback runs only when a value
 * really differs. Size is not stored: the height is the one field behind both, and the size in
 * points is computed from it.
 */
#pragma once
// Colours, font enumerations and TFont, the font sub-object of a control.

#include <cstdint>
#include <functional>
#include <string>

using TColor = std::int32_t;

// Sets the top byte to FF and keeps the index below it, so index 15 becomes 0xFF00000F. That is
// negative as a TColor, which keeps these values apart from plain colours such as clWhite.
inline constexpr TColor SystemColor(int index) { return static_cast<TColor>(0xFF000000u | unsigned(index)); }
inline constexpr TColor clBlack = 0;
// Red sits in the lowest byte, the reverse of the usual RRGGBB notation.
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowText = SystemColor(8);
// This value and clDefault lie above 0xFFFFFF and lack the FF top byte, so neither can equal a
// plain 24-bit colour or a system colour.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;

enum TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };
// Positions are bit numbers in TFontStyles: bold with italic is 1 + 2 = 3. Reordering the members
// would change what a stored mask means.
enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::uint8_t;
enum TFontQuality : std::uint8_t {
    fqDefault,
    fqDraft,
    fqProof,
    fqNonAntialiased,
    fqAntialiased,
    fqClearType,
    fqClearTypeNatural
};

// The density for which font sizes in points and heights in pixels are converted.
inline constexpr int FontPixelsPerInch = 96;

class TFont {
public:
    TFontCharset GetCharset() const { return FCharset; }
    TColor GetColor() const { return FColor; }
    std::int32_t GetHeight() const { return FHeight; }
    const std::u16string& GetName() const { return FName; }
    std::int32_t GetOrientation() const { return FOrientation; }
    TFontPitch GetPitch() const { return FPitch; }
    // Points at FontPixelsPerInch, derived from the height.
    std::int32_t GetSize() const;
    TFontStyles GetStyle() const { return FStyle; }
    TFontQuality GetQuality() const { return FQuality; }

    void SetCharset(TFontCharset value) { Update(FCharset, value); }
    void SetColor(TColor value) { Update(FColor, value); }
    void SetHeight(std::int32_t value) { Update(FHeight, value); }
    void SetName(const std::u16string& value) { Update(FName, value); }
    void SetOrientation(std::int32_t value) { Update(FOrientation, value); }
    void SetPitch(TFontPitch value) { Update(FPitch, value); }
    void SetSize(std::int32_t points);
    void SetStyle(TFontStyles value) { Update(FStyle, value); }
    void SetQuality(TFontQuality value) { Update(FQuality, value); }

    // Takes every value of the other font; one change notification when anything differs.
    void Assign(const TFont& other);
    bool SameAs(const TFont& other) const;

    // Called after every change.
    std::function<void()> OnChange;

private:
    template <typename T> void Update(T& field, const T& value) {
        if (field == value) return;
        // Stored before the callback runs, so a listener that reads the font sees the new value.
        field = value;
        Changed();
    }
    void Changed() {
        if (OnChange) OnChange();
    }

    TFontCharset FCharset = DEFAULT_CHARSET;
    TColor FColor = clWindowText;
    std::int32_t FHeight = -11;
    std::u16string FName = u"Tahoma";
    std::int32_t FOrientation = 0;
    TFontPitch FPitch = fpDefault;
    TFontStyles FStyle = 0;
    TFontQuality FQuality = fqDefault;
};
