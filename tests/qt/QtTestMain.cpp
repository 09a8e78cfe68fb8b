// Runs the tests of the on-screen side inside one application object on the offscreen platform.
// --screen=FILE names the offscreen screen configuration and --expected-dpi=N the density it gives.

#include "qt/QtTestMain.h"

#include "paneldesc/qt/Fonts.h"
#include "paneldesc/qt/TrappingApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int ExpectedDensity = 0;

// Takes this program's own options out of the arguments.
void TakeOwnOptions(int& argc, char** argv) {
    std::string platform = "offscreen";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screen=", 9) == 0)
            platform = std::string("offscreen:configfile=") + (argv[i] + 9);
        else if (std::strncmp(argv[i], "--expected-dpi=", 15) == 0)
            ExpectedDensity = std::atoi(argv[i] + 15);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    qputenv("QT_QPA_PLATFORM", platform.c_str());
}

} // namespace

int ExpectedScreenDensity() { return ExpectedDensity; }

int main(int argc, char** argv) {
    // Only the layout's own scaling may change sizes, as in the program.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    TakeOwnOptions(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    TTrappingApplication application(argc, argv);
    RegisterApplicationFonts();
    return RUN_ALL_TESTS();
}
