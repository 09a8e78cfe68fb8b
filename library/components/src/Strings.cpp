#include "paneldesc/components/Strings.h"

#include <stdexcept>

namespace {

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// The code units that making every break CR LF, and ending the last line with one, adds.
std::size_t MissingBreakUnits(std::u16string_view text) {
    std::size_t missing = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            ++missing;
        else if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            ++missing;
    }
    if (!text.empty() && !IsBreak(text.back())) missing += 2;
    return missing;
}

// Makes every break CR LF from the back, so that the text is moved within its own block.
void MakeBreaksCrLf(std::u16string& text, std::size_t missing) {
    std::size_t from = text.size();
    text.resize(from + missing);
    std::size_t to = text.size();
    if (from > 0 && !IsBreak(text[from - 1])) {
        text[--to] = u'\n';
        text[--to] = u'\r';
    }
    while (from > 0) {
        char16_t c = text[--from];
        if (c == u'\n' && from > 0 && text[from - 1] == u'\r') {
            text[--to] = u'\n';
            text[--to] = u'\r';
            --from;
        } else if (IsBreak(c)) {
            text[--to] = u'\n';
            text[--to] = u'\r';
        } else {
            text[--to] = c;
        }
    }
}

} // namespace

std::size_t TStrings::TextLength(std::u16string_view text) { return text.size() + MissingBreakUnits(text); }

int TStrings::Count() const { return static_cast<int>(LineStarts().size()); }

std::u16string_view TStrings::Strings(int index) const {
    const auto& starts = LineStarts();
    if (index < 0 || static_cast<std::size_t>(index) >= starts.size()) throw std::out_of_range("TStrings::Strings");
    auto at = static_cast<std::size_t>(index);
    std::size_t end = at + 1 < starts.size() ? starts[at + 1] : FText.size();
    return std::u16string_view(FText).substr(starts[at], end - starts[at] - 2);
}

void TStrings::Add(std::u16string_view line) {
    FText.append(line);
    FText.append(u"\r\n");
    Changed();
}

void TStrings::Clear() {
    if (FText.empty()) return;
    FText.clear();
    FText.shrink_to_fit();
    Changed();
}

void TStrings::SetText(std::u16string text) {
    std::size_t missing = MissingBreakUnits(text);
    if (missing > 0) MakeBreaksCrLf(text, missing);
    FText = std::move(text);
    Changed();
}

void TStrings::Changed() {
    ++FRevision;
    FLineStartsKnown = false;
    FLineStarts.clear();
    FLineStarts.shrink_to_fit();
    if (OnChange) OnChange();
}

const std::vector<std::size_t>& TStrings::LineStarts() const {
    if (FLineStartsKnown) return FLineStarts;
    for (std::size_t start = 0; start < FText.size(); start = FText.find(u"\r\n", start) + 2)
        FLineStarts.push_back(start);
    FLineStartsKnown = true;
    return FLineStarts;
}
