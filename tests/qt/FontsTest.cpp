/*
 * Checks the fonts that Qt really uses for the window and the memo, the glyphs of the captions and
 * the measured text height. It asks QFontInfo and a finished text layout rather than the requested
 * QFont, because Qt quietly puts another face in place of a family it cannot find. The density
 * test stands apart and depends on the screen configuration of the run.
 */
#include "paneldesc/qt/Fonts.h"

#include "qt/QtTestMain.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// The glyphs that the captions are drawn with, font fallback included; index 0 is the missing-glyph box.
int MissingGlyphs(const QString& text, const QFont& font) {
    // Glyph runs exist only once a line has been laid out. Each run belongs to a single font, so
    // glyphs from a fallback font come in a run of their own and are counted too.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 index : run.glyphIndexes()) missing += index == 0 ? 1 : 0;
    return missing;
}

} // namespace

TEST(Fonts, WindowFontIsTheRegisteredTahoma) {
    EXPECT_EQ(WindowFontFamily(), "Tahoma");
    EXPECT_EQ(QFontInfo(FontOfHeight(WindowFontFamily(), 11)).family(), "Tahoma");
}

TEST(Fonts, MemoFontResolvesToAFixedPitchFace) {
    const QFontInfo info(FontOfHeight(MemoFontFamily(), 13));
    EXPECT_TRUE(info.fixedPitch()) << info.family().toStdString();
    EXPECT_EQ(info.pixelSize(), 13);
}

TEST(Fonts, CaptionsHaveNoMissingGlyphs) {
    const char* const captions[] = {"保存", "読み出し", "Panel1", "Form1", "Memo1", "アプリケーション エラー"};
    for (const char* caption : captions) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(MissingGlyphs(QString::fromUtf8(caption), FontOfHeight(WindowFontFamily(), 11)), 0);
        EXPECT_EQ(MissingGlyphs(QString::fromUtf8(caption), FontOfHeight(WindowFontFamily(), 14)), 0);
    }
}

TEST(Fonts, TextHeightIsTheRoundedWinAscentPlusWinDescent) {
    struct Case {
        const char* name;
        int characterHeight;
        int expected;
    };
    const Case cases[] = {
        {"design size", 11, 13},
        {"120 dpi size", 14, 17},
        {"144 dpi size", 17, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatformTextHeight(FontOfHeight(WindowFontFamily(), c.characterHeight)), c.expected);
    }
}

TEST(Fonts, ScreenDensityIsTheConfiguredOne) {
    // An expected density of 0 means that there is nothing to compare with, so the test is
    // skipped, not failed.
    if (ExpectedScreenDensity() == 0) GTEST_SKIP() << "no screen configuration named";
    EXPECT_EQ(ScreenPixelsPerInch(), ExpectedScreenDensity());
}
