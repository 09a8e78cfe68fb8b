// Measures how long programs take from their start to their first painted window, taking turns run after run.
// The window is taken as painted when the pixel in the middle of the screen changes from what it was before.
// Usage: first_paint RUNS PROGRAM...

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QRgb CentrePixel() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    return screen->grabWindow(0, area.center().x(), area.center().y(), 1, 1).toImage().pixel(0, 0);
}

bool WaitForCentre(bool changed, QRgb baseline, QElapsedTimer& timer, qint64 limitMs) {
    while (timer.elapsed() < limitMs) {
        if ((CentrePixel() != baseline) == changed) return true;
        QThread::usleep(500);
    }
    return false;
}

// Milliseconds from the start of the program to its first paint, or -1 when nothing appeared.
double TimeToFirstPaint(const QString& program) {
    const QRgb baseline = CentrePixel();
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    const bool painted = WaitForCentre(true, baseline, timer, 20000);
    const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    process.terminate();
    process.waitForFinished(5000);
    QElapsedTimer gone;
    gone.start();
    WaitForCentre(false, baseline, gone, 5000);
    return painted ? elapsed : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_paint RUNS PROGRAM...\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const int programs = argc - 2;
    std::vector<std::vector<double>> times(static_cast<std::size_t>(programs));
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < programs; ++i) {
            const double ms = TimeToFirstPaint(QString::fromLocal8Bit(argv[2 + i]));
            if (ms < 0) {
                std::fprintf(stderr, "%s: no window appeared\n", argv[2 + i]);
                return 1;
            }
            times[static_cast<std::size_t>(i)].push_back(ms);
        }
    }
    for (int i = 0; i < programs; ++i)
        std::printf("%-60s median %8.1f ms over %d runs\n", argv[2 + i], Median(times[static_cast<std::size_t>(i)]),
                    runs);
    if (programs >= 2) std::printf("ratio %s / %s: %.2f\n", argv[2], argv[3], Median(times[0]) / Median(times[1]));
    return 0;
}
