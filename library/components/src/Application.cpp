/*
 * Keeps one process-wide application object, turns exceptions into text for display and derives a
 * title from a file name. The first TApplication constructed becomes the global one and stays so
 * until it is destroyed; without one, Application() and FindGlobalComponent give null. Errors
 * enter at HandleException, which sorts them by type and passes the text to OnShowException if
 * that is set.
 */
#include "paneldesc/components/Application.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Unicode.h"

#include <unicode/uchar.h>

namespace {
TApplication* TheApplication = nullptr;
} // namespace

TApplication::TApplication() : TComponent(nullptr) {
    if (!TheApplication) TheApplication = this;
}

TApplication::~TApplication() {
    // Owned components go while this is still a TApplication, so that the Notification override
    // here still runs and clears FMainForm; the base destructor would no longer reach it.
    DestroyComponents();
    if (TheApplication == this) TheApplication = nullptr;
}

void TApplication::Notification(TComponent& component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && FMainForm == &component) FMainForm = nullptr;
}

void TApplication::HandleException(const std::exception& error) {
    // EAbort ends silently, so it has to be tested before the branches that show a message.
    if (dynamic_cast<const EAbort*>(&error)) return;
    if (const auto* exception = dynamic_cast<const Exception*>(&error))
        ShowException(*exception);
    else
        ShowOtherError(error);
}

void TApplication::ShowOtherError(const std::exception& error) {
    if (OnShowException) OnShowException(error.what());
}

void TApplication::ShowException(const Exception& error) {
    if (OnShowException) OnShowException(ExceptionText(error));
}

namespace {
// The message of the innermost error in the chain whose message is not empty.
std::string InnermostMessage(const Exception& error) {
    std::string text = error.Message();
    try {
        std::rethrow_if_nested(error);
    } catch (const Exception& inner) {
        std::string innerText = InnermostMessage(inner);
        // An inner error without text does not hide the outer one: the nearest message found so
        // far stands.
        if (!innerText.empty()) text = innerText;
    } catch (...) {
    }
    return text;
}
} // namespace

std::string TApplication::ExceptionText(const Exception& error) {
    std::string text = InnermostMessage(error);
    // "Disk full" becomes "Disk full.", while a text ending in "." or "!" stays as it is. The
    // unsigned cast lets the last byte of a non-ASCII character count as above '.'.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

TApplication* Application() { return TheApplication; }

TComponent* FindGlobalComponent(std::string_view name) {
    return TheApplication ? TheApplication->FindTopLevel(name) : nullptr;
}

std::string TApplication::TitleFromFileName(std::string_view path) {
    std::size_t separator = path.find_last_of("\\/");
    std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    // Cuts at the first dot, so "C:\apps\MYTOOL.v2.exe" gives "MYTOOL" and, after the loop,
    // "Mytool".
    name = name.substr(0, name.find('.'));
    std::u16string units = Utf8ToUtf16(name);
    std::u16string title;
    for (std::size_t i = 0; i < units.size();) {
        char32_t c = units[i++];
        if (IsHighSurrogate(c) && i < units.size() && IsLowSurrogate(units[i])) c = JoinSurrogates(c, units[i++]);
        if (!title.empty()) c = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
        if (c >= 0x10000) {
            title += HighSurrogateOf(c);
            title += LowSurrogateOf(c);
        } else {
            title += static_cast<char16_t>(c);
        }
    }
    return Utf16ToUtf8(title);
}
