/*
 * Runs the application on Qt's event loop and shows its errors in message boxes. Exceptions
 * trapped by FQt come to HandleTrapped through the handler set in the constructor. Run creates the
 * peers of the main form, shows it and then enters the loop, which Terminate ends.
 */
#include "paneldesc/qt/QtApplication.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/qt/ControlPeer.h"
#include "paneldesc/qt/ErrorBox.h"
#include "paneldesc/qt/FormPeer.h"
#include "paneldesc/qt/Startup.h"
#include "paneldesc/qt/TrappingApplication.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

// Gives null when the main form is not a TForm or has no peer yet; the error box then has no
// owner.
QWidget* MainWindowOf(const TApplication& application) {
    auto* form = dynamic_cast<TForm*>(application.MainForm());
    TControlPeer* peer = form != nullptr ? TControlPeer::Find(*form) : nullptr;
    return peer != nullptr ? &peer->Widget() : nullptr;
}

} // namespace

TQtApplication::TQtApplication(TTrappingApplication& qt) : FQt(qt) {
    SetTitle(TitleFromFileName(QCoreApplication::applicationFilePath().toStdString()));
    FQt.SetErrorHandler([this](QObject* receiver, std::exception_ptr error) { HandleTrapped(receiver, error); });
}

TQtApplication::~TQtApplication() {
    // The handler captures this, so it is removed before anything is torn down.
    FQt.SetErrorHandler({});
    DestroyComponents();
    // The peers of the freed controls asked for their widgets to go; no event loop runs any more to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TQtApplication::Run() {
    auto* form = dynamic_cast<TForm*>(MainForm());
    if (form == nullptr) return;
    CreatePeers(*form);
    if (auto* peer = dynamic_cast<TFormPeer*>(TControlPeer::Find(*form))) peer->ShowFirstTime();
    QApplication::exec();
}

void TQtApplication::Terminate() {
    TApplication::Terminate();
    QCoreApplication::quit();
}

void TQtApplication::BeginBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }

// Qt stacks override cursors, so each BeginBusy needs its own EndBusy.
void TQtApplication::EndBusy() { QApplication::restoreOverrideCursor(); }

void TQtApplication::ShowException(const Exception& error) {
    QWidget* owner = QApplication::activeWindow();
    ShowErrorBox(owner != nullptr ? owner : MainWindowOf(*this), Title(), ExceptionText(error));
}

void TQtApplication::ShowOtherError(const std::exception& error) { ShowFatalErrorBox(StartupErrorTextOf(error)); }

void TQtApplication::ShowFatalErrorBox(const std::string& text) {
    QWidget* owner = QApplication::activeWindow();
    ShowErrorBox(owner != nullptr ? owner : MainWindowOf(*this), Messages::SApplicationError, text);
}

void TQtApplication::HandleTrapped(QObject*, std::exception_ptr error) {
    // Done before any error box opens, so that the box does not come up under a held capture.
    CancelMouseCapture();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        // What is not a std::exception cannot go to HandleException, so its text is made from the
        // exception pointer.
        ShowFatalErrorBox(StartupErrorTextOf(std::current_exception()));
    }
}
