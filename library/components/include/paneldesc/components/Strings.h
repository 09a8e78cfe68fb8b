#pragma once
// TStrings: a list of lines of UTF-16 text, as a memo holds them.

#include <functional>
#include <string>
#include <vector>

class TStrings {
public:
    int Count() const { return static_cast<int>(FLines.size()); }
    const std::u16string& Strings(int index) const { return FLines.at(static_cast<std::size_t>(index)); }
    void Add(const std::u16string& line);
    void Clear();
    // Every line followed by CR LF.
    std::u16string GetText() const;
    // Splits at CR LF, LF or CR; a break at the very end makes no empty last line.
    void SetText(const std::u16string& text);

    std::function<void()> OnChange;

private:
    void Changed() {
        if (OnChange) OnChange();
    }
    std::vector<std::u16string> FLines;
};
