/*
 * Keeps the process-wide application object and turns errors into display text. The first
 * TApplication made registers itself, and global lookups go through it. An error passes from
 * HandleException to ShowException, which hands its text to OnShowException if that is set.
 */
#include "Application.h"

#include "Errors.h"

namespace {
TApplication* TheApplication = nullptr;
} // namespace

TApplication::TApplication() : TComponent(nullptr) {
    if (!TheApplication) TheApplication = this;
}

TApplication::~TApplication() {
    // Done here because, once the base destructor runs, virtual calls no longer reach this class's
    // Notification.
    DestroyComponents();
    if (TheApplication == this) TheApplication = nullptr;
}

void TApplication::Notification(TComponent& component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && FMainForm == &component) FMainForm = nullptr;
}

void TApplication::HandleException(const std::exception& error) {
    // Neither an EAbort nor an error that is not an Exception is shown.
    if (dynamic_cast<const EAbort*>(&error)) return;
    if (const auto* exception = dynamic_cast<const Exception*>(&error)) ShowException(*exception);
}

void TApplication::ShowException(const Exception& error) {
    if (OnShowException) OnShowException(ExceptionText(error));
}

namespace {
// The message of the innermost error in the chain whose message is not empty.
std::string InnermostMessage(const Exception& error) {
    std::string text = error.Message();
    try {
        // Does nothing without a nested error; messages "A", "B", "" from the outside in give "B".
        std::rethrow_if_nested(error);
    } catch (const Exception& inner) {
        std::string innerText = InnermostMessage(inner);
        if (!innerText.empty()) text = innerText;
    } catch (...) {
    }
    return text;
}
} // namespace

std::string TApplication::ExceptionText(const Exception& error) {
    std::string text = InnermostMessage(error);
    // Unsigned, so that UTF-8 bytes from 80 up count as above "."; "Failed?" gains a period,
    // "Failed!" does not.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

TApplication* Application() { return TheApplication; }

TComponent* FindGlobalComponent(std::string_view name) {
    return TheApplication ? TheApplication->FindTopLevel(name) : nullptr;
}
