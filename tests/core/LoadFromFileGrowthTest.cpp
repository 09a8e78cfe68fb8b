// LoadFromFile of a file whose content changes while it is being opened, and of a file that tells no size.
#include "paneldesc/core/Stream.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Runs just before the lock of the next flock call, as a writer that takes no lock would meanwhile.
std::function<void()> BeforeNextLock;
} // namespace

// This program's flock: the test can act between the open of a file and its lock, whose order it checks.
extern "C" int flock(int handle, int operation) {
    if (auto action = std::exchange(BeforeNextLock, nullptr)) action();
    return static_cast<int>(::syscall(SYS_flock, handle, operation));
}

namespace {

class LoadFromFileGrowth : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/load-growth-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        FDirectory = pattern;
        FFile = FDirectory + "/AAA.dat";
    }
    void TearDown() override {
        BeforeNextLock = nullptr;
        fs::remove_all(FDirectory);
    }
    void Append(const std::string& bytes) const { std::ofstream(FFile, std::ios::binary | std::ios::app) << bytes; }

    std::string FDirectory, FFile;
};

TEST_F(LoadFromFileGrowth, AFileThatGrowsBeforeTheLockIsReadWhole) {
    Append("object Panel1: TPanel\r\n");
    const std::string rest(200000, 'x');
    BeforeNextLock = [&] { Append(rest); };
    TMemoryStream stream;
    stream.LoadFromFile(FFile);
    EXPECT_EQ(StreamBytes(stream), "object Panel1: TPanel\r\n" + rest);
    EXPECT_EQ(stream.Position(), 0);
}

TEST_F(LoadFromFileGrowth, AFileThatShrinksBeforeTheLockIsReadAsItIsThen) {
    Append(std::string(100000, 'y'));
    BeforeNextLock = [&] { std::ofstream(FFile, std::ios::binary | std::ios::trunc) << "short"; };
    TMemoryStream stream;
    stream.LoadFromFile(FFile);
    EXPECT_EQ(StreamBytes(stream), "short");
}

TEST_F(LoadFromFileGrowth, AFileThatTellsNoSizeIsReadToItsEnd) {
    // The kernel's files say they are empty and still hold text. This one stays the same between two reads, and
    // valgrind shows it as it is (it shows its client's own command line in place of /proc/self/cmdline).
    std::ifstream in("/proc/version", std::ios::binary);
    const std::string expected(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(fs::file_size("/proc/version"), 0u);
    TMemoryStream stream;
    stream.LoadFromFile("/proc/version");
    EXPECT_EQ(StreamBytes(stream), expected);
}

} // namespace
