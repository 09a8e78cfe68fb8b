// A bare Qt Widgets window of the main window's client size, centred like it: the baseline of the start-up
// bench.

#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare");
    window.resize(284, 332);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.move((screen.width() - 292) / 2, (screen.height() - 356) / 2);
    window.show();
    return QApplication::exec();
}
