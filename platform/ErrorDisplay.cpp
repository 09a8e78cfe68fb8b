/*
 * Composes the texts of the error display without showing anything. ShowExceptionText walks the
 * nested errors and finishes with WithClosingPeriod, while StartupErrorText applies a period rule
 * of its own. ApplicationTitleFromPath goes through UTF-16 to change case by whole characters.
 */
#include "platform/ErrorDisplay.h"

#include "platform/Messages.h"
#include "platform/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstdint>

namespace {

const std::nested_exception* NestedOf(const std::exception& error) {
    // The cast is dynamic because std::exception and std::nested_exception are unrelated bases; it
    // gives null when the error carries nothing nested.
    return dynamic_cast<const std::nested_exception*>(&error);
}

} // namespace

std::string WithClosingPeriod(std::string text) {
    if (text.empty())
        return text;
    // Every character outside ASCII is above 2E, and every byte of its UTF-8 form is 80 or more, so the
    // last byte decides as the last character would.
    const auto last = static_cast<unsigned char>(text.back());
    if (last > '.')
        text += '.';
    return text;
}

std::string ShowExceptionText(const std::exception& error) {
    std::string text = error.what();
    const std::nested_exception* nested = NestedOf(error);
    std::exception_ptr inner = nested != nullptr ? nested->nested_ptr() : nullptr;
    while (inner) {
        try {
            // An exception_ptr can be read only by rethrowing it. Messages "Load failed", "No
            // file", "" from the outside in leave "No file", since an empty one never replaces the
            // text.
            std::rethrow_exception(inner);
        } catch (const std::exception& innerError) {
            if (*innerError.what() != '\0')
                text = innerError.what();
            nested = NestedOf(innerError);
            inner = nested != nullptr ? nested->nested_ptr() : nullptr;
        } catch (...) {
            // Something other than a std::exception ends the walk, keeping the text found so far.
            inner = nullptr;
        }
    }
    return WithClosingPeriod(std::move(text));
}

std::string StartupErrorText(std::string_view className, std::string_view moduleName, const void* address,
                             std::string_view message) {
    std::string text = Format(Messages::SExceptionMessage, {className, moduleName, TAddressArg{address}});
    text += '\n';
    text += message;
    // Only "." itself is exempt here: "Stop!" becomes "Stop!.", whereas WithClosingPeriod leaves
    // it alone.
    if (!message.empty() && message.back() != '.')
        text += '.';
    text += '\n';
    return text;
}

std::string ApplicationTitleFromPath(std::string_view programPath) {
    const std::size_t slash = programPath.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
    // Without a dot, find gives npos and the whole name stays; "My.Tool.exe" gives "My".
    name = name.substr(0, name.find('.'));
    const std::u16string units = Utf8ToUtf16(name);
    std::u16string title;
    const auto count = static_cast<std::int32_t>(units.size());
    for (std::int32_t i = 0; i < count;) {
        UChar32 c;
        // Taken before U16_NEXT, which moves i past the character, by two units for a surrogate
        // pair. "MYTOOL" becomes "Mytool".
        const bool first = i == 0;
        U16_NEXT(units.data(), i, count, c);
        if (!first)
            c = u_tolower(c);
        UChar buffer[U16_MAX_LENGTH];
        std::int32_t length = 0;
        U16_APPEND_UNSAFE(buffer, length, c);
        title.append(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(length));
    }
    return Utf16ToUtf8(title);
}
