#include "paneldesc/components/Strings.h"

void TStrings::Add(const std::u16string& line) {
    FLines.push_back(line);
    Changed();
}

void TStrings::Clear() {
    if (FLines.empty()) return;
    FLines.clear();
    Changed();
}

std::u16string TStrings::GetText() const {
    std::u16string text;
    for (const auto& line : FLines) text += line + u"\r\n";
    return text;
}

void TStrings::SetText(const std::u16string& text) {
    FLines.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) {
            FLines.push_back(text.substr(start));
            break;
        }
        FLines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n') ++start;
    }
    Changed();
}
