/*
 * Runs stored fuzz inputs through the checks again as ordinary tests. Each test names its folders,
 * and Replay walks them recursively, reads each file whole and hands the bytes to the check.
 */
#include "Checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    // Binary mode keeps line ends and control bytes as stored, since a translated input would no
    // longer be the one recorded.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every input that ever broke a check, and every seed, goes through the check again.
void Replay(const fs::path& folder, void (*check)(std::string_view)) {
    // A folder that does not exist counts as empty, so its replay passes without running a check.
    if (!fs::exists(folder)) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        // A throw fails the test but not the loop, so the remaining files are still replayed.
        EXPECT_NO_THROW(check(ReadAll(entry.path())));
    }
}

const fs::path Source = PANEL_SOURCE_DIR;

} // namespace

TEST(FuzzRegressions, TextToBinary) {
    Replay(Source / "fuzz/regressions/TextToBinary", FuzzChecks::TextToBinary);
    Replay(Source / "fuzz/seeds/text", FuzzChecks::TextToBinary);
}

TEST(FuzzRegressions, RoundTrip) {
    Replay(Source / "fuzz/regressions/RoundTrip", FuzzChecks::RoundTrip);
    Replay(Source / "fuzz/seeds/text", FuzzChecks::RoundTrip);
}

TEST(FuzzRegressions, BinaryToText) {
    Replay(Source / "fuzz/regressions/BinaryToText", FuzzChecks::BinaryToText);
    Replay(Source / "fuzz/seeds/binary", FuzzChecks::BinaryToText);
}

TEST(FuzzRegressions, Restore) {
    Replay(Source / "fuzz/regressions/Restore", FuzzChecks::Restore);
    Replay(Source / "fuzz/seeds/text", FuzzChecks::Restore);
}
