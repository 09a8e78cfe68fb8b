#pragma once
// The application object on screen: shows the main window through its peers, runs Qt's event loop and shows
// errors in message boxes.

#include "paneldesc/components/Application.h"

#include <exception>
#include <string>

class TTrappingApplication;
class QObject;

class TQtApplication : public TApplication {
public:
    // Takes the title from the program file's name and becomes the error trap's handler.
    explicit TQtApplication(TTrappingApplication& qt);
    ~TQtApplication() override;

    // Creates the main window's on-screen window if it has none, shows it by its placement rule and runs the
    // event loop until the main window is closed.
    void Run() override;
    void Terminate() override;
    // The wait cursor over every window of the program.
    void BeginBusy() override;
    void EndBusy() override;
    void ShowException(const Exception& error) override;
    // The fatal-error box, without the exit: the program goes on.
    void ShowOtherError(const std::exception& error) override;

private:
    // Every error that escapes the handling of an event or a handler ends here.
    void HandleTrapped(QObject* receiver, std::exception_ptr error);
    void ShowFatalErrorBox(const std::string& text);

    TTrappingApplication& FQt;
};
