// The program: the main block that starts the application with its main window Form1 and runs it.

#include "paneldesc/window/Unit1.h"

#include "paneldesc/qt/Conversions.h"
#include "paneldesc/qt/Fonts.h"
#include "paneldesc/qt/ProgramIcon.h"
#include "paneldesc/qt/QtApplication.h"
#include "paneldesc/qt/Startup.h"
#include "paneldesc/qt/TrappingApplication.h"

#include <exception>

namespace {

// The screen as the window's scaling sees it: its density and the text height of a font on it.
TScreenMetrics ScreenMetrics() {
    TScreenMetrics metrics;
    metrics.PixelsPerInch = ScreenPixelsPerInch();
    metrics.MeasureTextHeight = [](const TFont& font) { return PlatformTextHeight(ToQFont(font)); };
    return metrics;
}

} // namespace

int main(int argc, char** argv) {
    PrepareQtStartup(argv[0]);
    TTrappingApplication qt(argc, argv);
    QtApplicationCreated();
    RegisterApplicationFonts();
    // The window has no icon of its own and shows the program's.
    qt.setWindowIcon(ProgramIcon());
    try {
        TQtApplication application(qt);
        application.Initialize();
        application.SetMainFormOnTaskBar(true);
        application.CreateForm(Form1, ScreenMetrics());
        application.Run();
    } catch (...) {
        ReportStartupError(StartupErrorTextOf(std::current_exception()));
        return 1;
    }
    return 0;
}
