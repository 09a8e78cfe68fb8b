#include "paneldesc/core/VectorLevel.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Restores the level in force when a test ends.
class VectorLevel : public ::testing::Test {
protected:
    void TearDown() override { SetVectorLevel(FBefore); }
    TVectorLevel FBefore = ActiveVectorLevel();
};

} // namespace

TEST_F(VectorLevel, NamesReadBackAndUnknownNamesAreNone) {
    for (auto level : {TVectorLevel::vlPortable, TVectorLevel::vlSse2, TVectorLevel::vlAvx2, TVectorLevel::vlAvx512})
        EXPECT_EQ(VectorLevelOfName(VectorLevelName(level)), level);
    EXPECT_EQ(VectorLevelOfName("AVX2"), std::nullopt);
    EXPECT_EQ(VectorLevelOfName(""), std::nullopt);
}

TEST_F(VectorLevel, SettingIsLoweredToWhatTheProcessorRuns) {
    const std::vector<TVectorLevel> runnable = RunnableVectorLevels();
    ASSERT_FALSE(runnable.empty());
    EXPECT_EQ(runnable.front(), TVectorLevel::vlPortable);
    EXPECT_EQ(runnable.back(), SupportedVectorLevel());
    EXPECT_EQ(runnable.size(), static_cast<std::size_t>(SupportedVectorLevel()) + 1);
    EXPECT_EQ(SetVectorLevel(TVectorLevel::vlAvx512), SupportedVectorLevel());
    EXPECT_EQ(ActiveVectorLevel(), SupportedVectorLevel());
    EXPECT_EQ(SetVectorLevel(TVectorLevel::vlPortable), TVectorLevel::vlPortable);
    EXPECT_EQ(ActiveVectorLevel(), TVectorLevel::vlPortable);
}

// The test command runs the conversion tests once per level through the environment; a level that did not take
// effect would test another one under its name.
TEST_F(VectorLevel, TheEnvironmentsLevelIsInForce) {
    const char* asked = std::getenv("PANELDESC_VECTOR_LEVEL");
    if (asked == nullptr) GTEST_SKIP() << "PANELDESC_VECTOR_LEVEL is not set";
    ASSERT_TRUE(VectorLevelOfName(asked).has_value()) << asked;
    EXPECT_EQ(FBefore, *VectorLevelOfName(asked)) << "supported: " << VectorLevelName(SupportedVectorLevel());
}
