#pragma once
// The Qt application object with the error trap around every event it delivers.

#include <QApplication>

#include <exception>
#include <functional>

class TTrappingApplication : public QApplication {
    Q_OBJECT
public:
    // Receives an error that escaped the handling of an event, with the object that was handling it.
    using TErrorHandler = std::function<void(QObject* receiver, std::exception_ptr error)>;

    TTrappingApplication(int& argc, char** argv);
    void SetErrorHandler(TErrorHandler handler) { FErrorHandler = std::move(handler); }
    // Runs the action inside the trap, as a handler that Qt calls directly (a slot) must be run.
    void RunTrapped(QObject* sender, const std::function<void()>& action);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void Handle(QObject* receiver, std::exception_ptr error);

    TErrorHandler FErrorHandler;
};
