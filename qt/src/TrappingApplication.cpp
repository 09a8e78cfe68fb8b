#include "paneldesc/qt/TrappingApplication.h"

TTrappingApplication::TTrappingApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void TTrappingApplication::RunTrapped(QObject* sender, const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        Handle(sender, std::current_exception());
    }
}

bool TTrappingApplication::notify(QObject* receiver, QEvent* event) {
    // Qt is not built to let an exception pass through it, so none leaves this function.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Handle(receiver, std::current_exception());
        return true;
    }
}

void TTrappingApplication::Handle(QObject* receiver, std::exception_ptr error) {
    if (!FErrorHandler) return;
    try {
        FErrorHandler(receiver, error);
    } catch (...) {
        // The error display itself failed; there is nowhere left to show that.
    }
}
