#pragma once
// TApplication: the application object, owner of the top-level objects (the windows).

#include "Component.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

class Exception;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    const char* ClassName() const override { return "TApplication"; }

    // The top-level object of that name, ASCII case ignored, or null.
    TComponent* FindTopLevel(std::string_view name) const { return FindComponent(name); }
    TComponent* MainForm() const { return FMainForm; }
    void SetMainForm(TComponent* form) { FMainForm = form; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string title) { FTitle = std::move(title); }

    // The error display: drops EAbort, hands every other Exception to ShowException.
    void HandleException(const std::exception& error);
    // Shows the error's message; the on-screen application replaces it with a message box.
    virtual void ShowException(const Exception& error);
    // The text that ShowException shows: the innermost non-empty message, with "." added after a character
    // above ".".
    static std::string ExceptionText(const Exception& error);

    void Notification(TComponent& component, TOperation operation) override;

    // Receives the text of every ShowException of the headless application, for tests and tools.
    std::function<void(const std::string& text)> OnShowException;

private:
    TComponent* FMainForm = nullptr;
    std::string FTitle;
};

// The application object of this process, or null before it exists.
TApplication* Application();
// The top-level object of that name in the application object, or null without one.
TComponent* FindGlobalComponent(std::string_view name);
