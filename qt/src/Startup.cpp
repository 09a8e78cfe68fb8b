#include "paneldesc/qt/Startup.h"

#include "paneldesc/components/ErrorDisplay.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/qt/ErrorBox.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

std::string ModuleName;
QtMessageHandler PreviousHandler = nullptr;
bool ApplicationReady = false;

// The place reported for an error: inside the program, since the place of the throw is not kept.
const void* ErrorAddress() { return reinterpret_cast<const void*>(&PrepareQtStartup); }

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Qt ends the process when it cannot reach a display; report that as a start-up failure first.
void MessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && !ApplicationReady) {
        const std::string text =
            StartupErrorText("EOutOfResources", ModuleName, ErrorAddress(), Messages::SWindowClass);
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (PreviousHandler != nullptr) PreviousHandler(type, context, message);
}

} // namespace

void PrepareQtStartup(const char* programPath) {
    // Qt would scale by a device pixel ratio of its own on top of the layout's scaling.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    const std::string path = programPath != nullptr ? programPath : "";
    ModuleName = path.substr(path.find_last_of('/') + 1);
    PreviousHandler = qInstallMessageHandler(MessageHandler);
}

void QtApplicationCreated() { ApplicationReady = true; }

std::string StartupErrorTextOf(const std::exception& error) {
    const auto* exception = dynamic_cast<const Exception*>(&error);
    const std::string className = exception != nullptr ? exception->ClassName() : TypeNameOf(typeid(error));
    return StartupErrorText(className, ModuleName, ErrorAddress(), error.what());
}

std::string StartupErrorTextOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return StartupErrorTextOf(e);
    } catch (...) {
        return StartupErrorText("Exception", ModuleName, ErrorAddress(), "");
    }
}

void ReportStartupError(const std::string& text) {
    if (ApplicationReady) {
        ShowStartupErrorBox(text);
        return;
    }
    std::fputs(text.c_str(), stderr);
}
