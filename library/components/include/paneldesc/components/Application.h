#pragma once
// TApplication: the application object, owner of the top-level objects (the windows).

#include "paneldesc/components/Component.h"

#include <exception>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <utility>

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
    // The title that a program file gives: its name behind the last path separator, cut before its first ".",
    // with every character after the first in lower case ("C:\Tools\PANEL.DEMO.EXE" gives "Panel").
    static std::string TitleFromFileName(std::string_view path);

    // The platform's start-up work; none is registered headless.
    virtual void Initialize() {}
    bool GetMainFormOnTaskBar() const { return FMainFormOnTaskBar; }
    void SetMainFormOnTaskBar(bool value) { FMainFormOnTaskBar = value; }
    // Creates a window owned by the application. The reference designates it from before its construction
    // runs, and is null again when the construction fails; the first window becomes the main window.
    // Arguments after the reference go to the window's constructor behind its owner.
    template <typename TWindow, typename... TArgs> void CreateForm(TWindow*& reference, TArgs&&... args);
    // Shows the main window and runs the message loop; headless there is no loop, so it returns at once.
    virtual void Run() {}
    virtual void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

    // The error display: drops EAbort, hands every other Exception to ShowException and any other error to
    // ShowOtherError.
    void HandleException(const std::exception& error);
    // Shows the error's message; the on-screen application replaces it with a message box.
    virtual void ShowException(const Exception& error);
    // An error that is no Exception; the on-screen application shows it in the fatal-error box and goes on.
    virtual void ShowOtherError(const std::exception& error);
    // The text that ShowException shows: the innermost non-empty message, with "." added after a character
    // above ".".
    static std::string ExceptionText(const Exception& error);

    // The platform's sign that the program works and does not answer, from BeginBusy to the matching EndBusy;
    // headless there is none.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}

    void Notification(TComponent& component, TOperation operation) override;

    // Receives the text of every ShowException of the headless application, for tests and tools.
    std::function<void(const std::string& text)> OnShowException;

private:
    TComponent* FMainForm = nullptr;
    std::string FTitle;
    bool FMainFormOnTaskBar = false;
    bool FTerminated = false;
};

template <typename TWindow, typename... TArgs> void TApplication::CreateForm(TWindow*& reference, TArgs&&... args) {
    void* memory = ::operator new(sizeof(TWindow));
    reference = static_cast<TWindow*>(memory);
    try {
        new (memory) TWindow(this, std::forward<TArgs>(args)...);
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    if (!FMainForm) FMainForm = reference;
}

// The application object of this process, or null before it exists.
TApplication* Application();
// The top-level object of that name in the application object, or null without one.
TComponent* FindGlobalComponent(std::string_view name);

// Shows the busy sign of the application object, where there is one, for as long as it lives.
class TBusyScope {
public:
    TBusyScope() : FApplication(Application()) {
        if (FApplication) FApplication->BeginBusy();
    }
    ~TBusyScope() {
        if (FApplication) FApplication->EndBusy();
    }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    TApplication* FApplication;
};
