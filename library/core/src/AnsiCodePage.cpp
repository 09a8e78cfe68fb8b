#include "paneldesc/core/AnsiCodePage.h"

#include "paneldesc/core/Unicode.h"

#include <unicode/ucnv.h>

#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

constexpr const char* Utf8Name = "UTF-8";

struct TConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using TConverter = std::unique_ptr<UConverter, TConverterCloser>;

TConverter OpenConverter(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    TConverter converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

bool IsUtf8Name(const std::string& name) { return SameText(name, "UTF-8") || SameText(name, "UTF8"); }

// The character set of the locale that setlocale(LC_CTYPE, name) would choose, asked without changing the
// program's own locale (the program may never call setlocale); empty when there is no such locale.
std::string LocaleCodeSet(const char* localeName) {
    locale_t locale = newlocale(LC_CTYPE_MASK, localeName, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return {};
    std::string codeSet = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return codeSet;
}

} // namespace

std::string AnsiCodePageOfLocale(const char* localeName) {
    std::string codeSet = LocaleCodeSet(localeName);
    if (codeSet.empty() || IsUtf8Name(codeSet) || codeSet == "ANSI_X3.4-1968" || SameText(codeSet, "ASCII") ||
        SameText(codeSet, "US-ASCII"))
        return Utf8Name;
    // A character set that ICU cannot convert is as good as unknown.
    if (!OpenConverter(codeSet)) return Utf8Name;
    return codeSet;
}

namespace {

std::mutex& ChoiceLock() {
    static std::mutex lock;
    return lock;
}

std::string& PinnedName() {
    static std::string name;
    return name;
}

} // namespace

std::string AnsiCodePageName() {
    static const std::string environmentChoice = AnsiCodePageOfLocale("");
    std::lock_guard guard(ChoiceLock());
    return PinnedName().empty() ? environmentChoice : PinnedName();
}

bool AnsiCodePageIsUtf8() { return IsUtf8Name(AnsiCodePageName()); }

void SetAnsiCodePageForTesting(std::string_view name) {
    std::string pinned(name);
    if (!pinned.empty() && !OpenConverter(pinned)) throw std::invalid_argument("unknown code page " + pinned);
    std::lock_guard guard(ChoiceLock());
    PinnedName() = pinned;
}

std::u16string AnsiToUtf16(std::string_view bytes) {
    if (IsAscii(bytes)) return std::u16string(bytes.begin(), bytes.end());
    std::string name = AnsiCodePageName();
    if (IsUtf8Name(name)) return Utf8ToUtf16(bytes);
    TConverter converter = OpenConverter(name);
    std::u16string out(bytes.size() * 2 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length =
        ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return Utf8ToUtf16(bytes);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
    bool ascii = true;
    for (char16_t unit : text) ascii = ascii && unit < 0x80;
    if (ascii) return std::string(text.begin(), text.end());
    std::string name = AnsiCodePageName();
    if (IsUtf8Name(name)) return Utf16ToUtf8(text);
    TConverter converter = OpenConverter(name);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    status = U_ZERO_ERROR;
    std::string out(text.size() * 4 + 1, '\0');
    int32_t length =
        ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
                        reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return std::string(text.size(), '?');
    out.resize(static_cast<std::size_t>(length));
    return out;
}

namespace {

// The units of the character that begins at start: two for a surrogate pair, else one.
std::size_t CharacterUnitsAt(std::u16string_view text, std::size_t start) {
    return IsHighSurrogate(text[start]) && start + 1 < text.size() && IsLowSurrogate(text[start + 1]) ? 2 : 1;
}

// The units of the last character of text, which is not empty.
std::size_t LastCharacterUnits(std::u16string_view text) {
    const std::size_t last = text.size() - 1;
    return IsLowSurrogate(text[last]) && last > 0 && IsHighSurrogate(text[last - 1]) ? 2 : 1;
}

} // namespace

std::string Utf16ToAnsiWithin(std::u16string_view text, std::size_t limit) {
    // Every character takes at least one byte, so no more than limit of them can fit.
    std::size_t end = 0;
    for (std::size_t characters = 0; end < text.size() && characters < limit; ++characters)
        end += CharacterUnitsAt(text, end);
    text = text.substr(0, end);
    for (;;) {
        std::string bytes = Utf16ToAnsi(text);
        if (bytes.size() <= limit) return bytes;
        text.remove_suffix(LastCharacterUnits(text));
    }
}
