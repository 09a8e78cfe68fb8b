// Runs the tests of the on-screen side inside one application object, on the offscreen platform by default.

#include "platform/qt/Fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Only the layout's own scaling may change sizes, as in the program.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    RegisterApplicationFonts();
    return RUN_ALL_TESTS();
}
