#pragma once
// TStrings: a list of lines of UTF-16 text, as a memo holds them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TStrings {
public:
    int Count() const;
    std::u16string_view Strings(int index) const;
    void Add(std::u16string_view line);
    void Clear();
    // Every line followed by CR LF.
    std::u16string GetText() const { return FText; }
    // GetText without a copy; valid until the next change.
    std::u16string_view Text() const { return FText; }
    // Splits at CR LF, LF or CR; a break at the very end makes no empty last line. A text handed over whole is
    // kept as it is where its breaks are CR LF already, and else made so in place.
    void SetText(std::u16string text);
    // The length of GetText after SetText(text).
    static std::size_t TextLength(std::u16string_view text);
    // Grows by one with every change, so that a view of the lines knows whether it still shows them.
    std::uint64_t Revision() const { return FRevision; }

    // An editor's change: the code units [start, start + length) of Text() become text, whose breaks are made
    // CR LF; neither end may fall between a CR and its LF. A change at the end that leaves the last line without
    // its break adds one. Costs the move of what follows the change, never a copy of the whole text. Returns
    // the length that text took in Text(), without such an added break.
    std::size_t Replace(std::size_t start, std::size_t length, std::u16string_view text);
    // Where line index begins in Text(); Count() gives the end of the text, where a new line would begin.
    std::size_t LineStart(int index) const;
    // The line that the code unit at position belongs to, its break included; Count() at the end of the text.
    int LineAt(std::size_t position) const;

    std::function<void()> OnChange;

private:
    void Changed();
    void Notify();
    const std::vector<std::size_t>& LineStarts() const;
    bool SplitsBreak(std::size_t position) const;
    void ReplaceUnits(std::size_t start, std::size_t length, const std::u16string& units);
    void ReplaceLineStarts(std::size_t start, std::size_t length, const std::u16string& units);

    // The lines one behind the other, each ended by CR LF: one block, however many lines there are.
    std::u16string FText;
    // Where each line begins, found when a line is first asked for and kept up to date by Replace.
    mutable std::vector<std::size_t> FLineStarts;
    mutable bool FLineStartsKnown = true;
    std::uint64_t FRevision = 0;
};
