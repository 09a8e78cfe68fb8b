/*
 * Chooses font families and measures text height from the font's own tables.
 * RegisterApplicationFonts may load a Tahoma file, and WindowFontFamily afterwards finds it among
 * the known families, so the registration has to come first to have an effect there.
 * PlatformTextHeight reads the OS/2 and head tables and falls back to Qt's metrics when they
 * cannot be used.
 */
#include "paneldesc/qt/Fonts.h"

#include <QByteArray>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <QtEndian>

#include <cmath>

namespace {

const char* const TahomaCandidates[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/fonts/truetype/wine/tahoma.ttf",
    "/usr/share/fonts/wine/tahoma.ttf",
};

bool IsKnownFamily(const QString& family) { return QFontDatabase::families().contains(family, Qt::CaseInsensitive); }

// Does no bounds check: the caller makes sure that the table holds two bytes at the offset.
quint16 BigEndian16(const QByteArray& table, int offset) {
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(table.constData()) + offset);
}

} // namespace

void RegisterApplicationFonts() {
    static bool registered = false;
    if (registered || IsKnownFamily("Tahoma")) return;
    // Set before the search, so a search that finds nothing is not repeated.
    registered = true;
    for (const char* path : TahomaCandidates) {
        // addApplicationFont gives -1 for a file it cannot load, and the search then goes on to
        // the next path.
        if (QFileInfo::exists(path) && QFontDatabase::addApplicationFont(path) >= 0) return;
    }
}

QString WindowFontFamily() {
    if (IsKnownFamily("Tahoma")) return "Tahoma";
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QString MemoFontFamily() { return "Courier New"; }

QFont FontOfHeight(const QString& family, int characterHeight) {
    QFont font(family);
    font.setPixelSize(characterHeight);
    // Where the family is not installed, the hint steers Qt to a substitute with characters of
    // equal width.
    if (family == MemoFontFamily()) font.setStyleHint(QFont::Monospace);
    return font;
}

int PlatformTextHeight(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    const quint16 unitsPerEm = head.size() >= 20 ? BigEndian16(head, 18) : 0;
    // The sizes cover the last bytes read: 18 and 19 of head, 76 and 77 of OS/2. The test also
    // keeps the division below away from zero.
    if (!raw.isValid() || os2.size() < 78 || unitsPerEm == 0) {
        const QFontMetrics metrics(font);
        return metrics.ascent() + metrics.descent();
    }
    const double scale = raw.pixelSize() / unitsPerEm;
    // Each part is rounded by itself before the sum. With 2048 units per em at 16 pixels, an
    // ascent of 2000 gives 15.6, so 16, and a descent of 424 gives 3.3, so 3: together 19.
    const auto ascent = static_cast<int>(std::lround(BigEndian16(os2, 74) * scale));
    const auto descent = static_cast<int>(std::lround(BigEndian16(os2, 76) * scale));
    return ascent + descent;
}

int ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInch()) : 96;
}
