#include "paneldesc/components/Strings.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// The code units that making every break CR LF adds; with endLine also those of a break after the last line.
std::size_t MissingBreakUnits(std::u16string_view text, bool endLine = true) {
    std::size_t missing = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            ++missing;
        else if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            ++missing;
    }
    if (endLine && !text.empty() && !IsBreak(text.back())) missing += 2;
    return missing;
}

// Makes every break CR LF from the back, so that the text is moved within its own block.
void MakeBreaksCrLf(std::u16string& text, std::size_t missing, bool endLine = true) {
    std::size_t from = text.size();
    text.resize(from + missing);
    std::size_t to = text.size();
    if (endLine && from > 0 && !IsBreak(text[from - 1])) {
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

// Room for a block that has to grow: an eighth more than it needs, so that typing into a large text moves it
// seldom and never takes twice its size.
std::size_t GrownCapacity(std::size_t needed) { return needed + needed / 8; }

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

std::size_t TStrings::LineStart(int index) const {
    const auto& starts = LineStarts();
    if (index < 0 || static_cast<std::size_t>(index) > starts.size()) throw std::out_of_range("TStrings::LineStart");
    return static_cast<std::size_t>(index) < starts.size() ? starts[static_cast<std::size_t>(index)] : FText.size();
}

int TStrings::LineAt(std::size_t position) const {
    const auto& starts = LineStarts();
    if (position >= FText.size()) return static_cast<int>(starts.size());
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
}

bool TStrings::SplitsBreak(std::size_t position) const {
    return position > 0 && position < FText.size() && FText[position - 1] == u'\r' && FText[position] == u'\n';
}

std::size_t TStrings::Replace(std::size_t start, std::size_t length, std::u16string_view text) {
    if (start > FText.size() || length > FText.size() - start || SplitsBreak(start) || SplitsBreak(start + length))
        throw std::out_of_range("TStrings::Replace");
    std::u16string units(text);
    if (std::size_t missing = MissingBreakUnits(units, false); missing > 0) MakeBreaksCrLf(units, missing, false);
    const std::size_t taken = units.size();
    // Only a change that reaches the end can leave the last line open.
    if (start + length == FText.size()) {
        const char16_t last = !units.empty() ? units.back() : start > 0 ? FText[start - 1] : u'\n';
        if (last != u'\n') units.append(u"\r\n");
    }
    if (length == 0 && units.empty()) return 0;
    if (FLineStartsKnown) ReplaceLineStarts(start, length, units);
    ReplaceUnits(start, length, units);
    Notify();
    return taken;
}

void TStrings::ReplaceUnits(std::size_t start, std::size_t length, const std::u16string& units) {
    const std::size_t size = FText.size() - length + units.size();
    if (size <= FText.capacity()) {
        FText.replace(start, length, units);
        return;
    }
    // The block's own growth would double it.
    std::u16string grown;
    grown.reserve(GrownCapacity(size));
    grown.append(FText, 0, start).append(units).append(FText, start + length);
    FText.swap(grown);
}

void TStrings::ReplaceLineStarts(std::size_t start, std::size_t length, const std::u16string& units) {
    const std::size_t size = FText.size() - length + units.size();
    std::vector<std::size_t> fresh;
    // At the end of the text no line began yet; what is added there begins one.
    if (start == FText.size() && !units.empty()) fresh.push_back(start);
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i] == u'\n' && start + i + 1 < size) fresh.push_back(start + i + 1);
    auto& starts = FLineStarts;
    // The lines that began inside the replaced units go; so does the line at start when nothing is left of it.
    const auto first = start < size ? std::upper_bound(starts.begin(), starts.end(), start)
                                    : std::lower_bound(starts.begin(), starts.end(), start);
    const auto from = static_cast<std::size_t>(first - starts.begin());
    const auto to = static_cast<std::size_t>(std::upper_bound(first, starts.end(), start + length) - starts.begin());
    // Unsigned arithmetic wraps to the right place for a shrinking text too.
    const std::size_t shift = units.size() - length;
    for (std::size_t i = to; i < starts.size(); ++i) starts[i] += shift;
    const auto at = starts.begin() + static_cast<std::ptrdiff_t>(from);
    if (fresh.size() == to - from) {
        std::copy(fresh.begin(), fresh.end(), at);
        return;
    }
    starts.erase(at, starts.begin() + static_cast<std::ptrdiff_t>(to));
    if (starts.size() + fresh.size() > starts.capacity()) starts.reserve(GrownCapacity(starts.size() + fresh.size()));
    starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(from), fresh.begin(), fresh.end());
}

void TStrings::Changed() {
    FLineStartsKnown = false;
    FLineStarts.clear();
    FLineStarts.shrink_to_fit();
    Notify();
}

void TStrings::Notify() {
    ++FRevision;
    if (OnChange) OnChange();
}

const std::vector<std::size_t>& TStrings::LineStarts() const {
    if (FLineStartsKnown) return FLineStarts;
    // Counted first, so that a text of millions of lines takes its starts once, without a vector's doubling.
    std::size_t count = 0;
    for (std::size_t at = FText.find(u'\n'); at != std::u16string::npos; at = FText.find(u'\n', at + 1)) ++count;
    FLineStarts.reserve(count);
    for (std::size_t start = 0; start < FText.size(); start = FText.find(u"\r\n", start) + 2)
        FLineStarts.push_back(start);
    FLineStartsKnown = true;
    return FLineStarts;
}
