// Restore of a large description in the whole window with its on-screen peers: the memo's editor shows the
// file's text where the memo holds it, so the command keeps to its memory limit as it does without a screen.
#include "qt/WindowFixture.h"

#include "PeakMemory.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TRestoreInTheWindowTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        char pattern[] = "/tmp/restore-window-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        FDirectory = pattern;
        FPrevious = fs::current_path();
        fs::current_path(FDirectory);
        Form->Pause = [](int) {};
        ShowWindow();
    }
    void TearDown() override {
        fs::current_path(FPrevious);
        fs::remove_all(FDirectory);
        TWindowTest::TearDown();
    }

    std::string FDirectory, FPrevious;
};

double TimesTheSize(long beforeKiB, long afterKiB, std::int64_t size) {
    return static_cast<double>(afterKiB - beforeKiB) * 1024 / static_cast<double>(size);
}

} // namespace

TEST_F(TRestoreInTheWindowTest, A100MegabyteFileTakesAtMostSixTimesItsSizeWithTheMemoShowingIt) {
    if (UnderMemoryTool()) GTEST_SKIP() << "a memory tool's own blocks make the peak of the process meaningless";
    const std::int64_t size = WriteLargeDescription(FDirectory + "/AAA.dat", 100'000'000);
    auto* memo = dynamic_cast<TMemoPeer*>(WidgetOf(Form->Memo1));
    ASSERT_NE(memo, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(ResetPeak()) << "no /proc/self/clear_refs to reset the peak with";
    const long before = StatusKiB("VmHWM");
    Form->Button2->Click();
    // The memo is drawn with the file's lines in it.
    const QImage shown = memo->grab().toImage();
    const long after = StatusKiB("VmHWM");
    const double times = TimesTheSize(before, after, size);
    std::cout << "peak memory of the Restore in the window: " << (after - before) / 1024 << " MiB for a file of "
              << size / (1024 * 1024) << " MiB, " << times << " times its size\n";
    EXPECT_LE(times, 6.0);
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(Form->Memo1->Lines().Text().size(), static_cast<std::size_t>(size));
    EXPECT_EQ(memo->LineCount(), Form->Memo1->Lines().Count() + 1);
    ASSERT_NE(Form->Panel1, nullptr);
    EXPECT_EQ(Form->Panel1->GetCaption(), u"Panel1");

    // Typing at the end of the text and in its middle changes it in place.
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, "xy");
    EXPECT_TRUE(Form->Memo1->Lines().Text().ends_with(u"end\r\nxy\r\n"));
    memo->SetSelection(size / 2, size / 2);
    ASSERT_TRUE(ResetPeak());
    const long beforeTyping = StatusKiB("VmHWM");
    QTest::keyClicks(memo, "abc");
    std::cout << "peak memory of typing into its middle: " << (StatusKiB("VmHWM") - beforeTyping) / 1024 << " MiB\n";
    EXPECT_EQ(Form->Memo1->Lines().Text().substr(static_cast<std::size_t>(size / 2), 3), u"abc");
}
