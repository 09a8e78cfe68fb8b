// Restore of files that test its memory: a large description, one larger than any memory, and the busy sign.
#include "paneldesc/window/PanelCommands.h"

#include "paneldesc/components/Application.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/window/Unit1.h"

#include "PeakMemory.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An application that counts the busy signs the commands give.
class TCountingApplication : public TApplication {
public:
    // The two counts are kept apart, so a sign that is begun but never ended shows as a
    // difference, and the total still tells how many were given.
    void BeginBusy() override { ++Begun; }
    void EndBusy() override { ++Ended; }
    int Begun = 0, Ended = 0;
};

// The commands are given no path, so each test runs inside its own temporary directory, where
// FilePath names the file they will meet.
class RestoreLargeFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/restore-large-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        FDirectory = pattern;
        FPrevious = fs::current_path();
        fs::current_path(FDirectory);
        Form->Pause = [this](int) { BusyDuringPause = App.Begun - App.Ended; };
    }
    void TearDown() override {
        // The process leaves the directory before it is removed; otherwise the next SetUp would
        // ask for a current path that no longer exists.
        fs::current_path(FPrevious);
        fs::remove_all(FDirectory);
    }
    std::string FilePath() const { return FDirectory + "/AAA.dat"; }

    TCountingApplication App;
    TForm1* Form = new TForm1(&App);
    // The value -1 means that the Pause has not run, which a balanced count of 0 could not tell.
    int BusyDuringPause = -1;
    std::string FDirectory, FPrevious;
};

TEST_F(RestoreLargeFile, A100MegabyteFileTakesAtMostSixTimesItsSize) {
    if (UnderMemoryTool()) GTEST_SKIP() << "a memory tool's own blocks make the peak of the process meaningless";
    const std::int64_t size = WriteLargeDescription(FilePath(), 100'000'000);
    // The peak is reset after the file is written, so the memory used to build the description is
    // not charged to the Restore.
    ASSERT_TRUE(ResetPeak()) << "no /proc/self/clear_refs to reset the peak with";
    const long before = StatusKiB("VmHWM");
    Form->Button2->Click();
    const long after = StatusKiB("VmHWM");
    // The status values are in KiB and the size in bytes: a growth of 390,625 KiB for 100,000,000
    // bytes gives 4.0.
    const double times = static_cast<double>(after - before) * 1024 / static_cast<double>(size);
    std::cout << "peak memory of the Restore: " << (after - before) / 1024 << " MiB for a file of "
              << size / (1024 * 1024) << " MiB, " << times << " times its size\n";
    EXPECT_LE(times, 6.0);
    ASSERT_NE(Form->Panel1, nullptr);
    EXPECT_EQ(Form->Panel1->GetCaption(), u"Panel1");
    EXPECT_EQ(Form->Panel1->GetLeft(), 144);
    EXPECT_EQ(Form->Memo1->Lines().Text().size(), static_cast<std::size_t>(size));
}

TEST_F(RestoreLargeFile, AFileBeyondTheMemoryIsRefusedAsAFailedRead) {
    { std::ofstream(FilePath()) << "object Panel1: TPanel\r\nend\r\n"; }
    // Extending the file this way leaves a hole, so 1 TiB is claimed without being stored. The
    // shift is done in 64 bits because it would overflow an int.
    if (::truncate(FilePath().c_str(), std::int64_t{1} << 40) != 0)
        GTEST_SKIP() << "this file system holds no sparse file of 1 TiB: " << std::strerror(errno);
    Form->Memo1->SetText(u"before");
    const long before = StatusKiB("VmRSS");
    EXPECT_THROW_MSG(Form->Button2->Click(), EReadError, Messages::SReadError);
    EXPECT_EQ(Form->Panel1, nullptr);
    // The failed Restore has already put a new panel in place as the last child. It has no name
    // yet, which is why Form->Panel1 is null.
    auto* fresh = dynamic_cast<TPanel*>(Form->ChildControls().back());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetName(), "");
    EXPECT_EQ(Form->Memo1->GetText(), u"before\r\n");
    // Nothing of what the Restore took stays taken.
    EXPECT_LT(StatusKiB("VmRSS") - before, 64 * 1024);
}

TEST_F(RestoreLargeFile, TheCommandsAreBusyPastThePauseOnly) {
    { std::ofstream(FilePath(), std::ios::binary) << DesignPanelText; }
    Form->Button2->Click();
    EXPECT_EQ(BusyDuringPause, 0);
    EXPECT_EQ(App.Begun, 1);
    EXPECT_EQ(App.Ended, 1);
    fs::remove(FilePath());
    // With the file gone the click throws, yet both counts rise by one, so EndBusy is reached on
    // the failing path too.
    EXPECT_THROW(Form->Button2->Click(), EFOpenError);
    EXPECT_EQ(App.Begun, 2);
    EXPECT_EQ(App.Ended, 2);
    EXPECT_THROW(Form->Button1->Click(), EInvalidOperation);
    EXPECT_EQ(App.Begun, 3);
    EXPECT_EQ(App.Ended, 3);
}

} // namespace
