// Writes the program's icon as PNG files in the layout of an icon theme: FOLDER/<size>x<size>/apps/paneldesc.png.
#include "paneldesc/qt/ProgramIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: render-program-icon FOLDER SIZE...\n", stderr);
        return 2;
    }
    // Must exist before the icon is drawn, because QPixmap needs a QGuiApplication.
    QGuiApplication application(argc, argv);
    const QIcon icon = ProgramIcon();
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString folder = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        const QPixmap image = icon.pixmap(QSize(size, size));
        // The folder is made first, since save does not create it. An icon may yield a pixmap of
        // another size than asked, which counts as a failure too. The first failure ends the run,
        // leaving the sizes already written in place.
        if (!QDir().mkpath(folder) || image.size() != QSize(size, size) || !image.save(folder + "/paneldesc.png")) {
            std::fprintf(stderr, "render-program-icon: cannot write the %dx%d icon in %s\n", size, size, argv[1]);
            return 1;
        }
    }
    return 0;
}
