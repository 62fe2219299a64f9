/*
 * Pins the level arithmetic with numbers worked out by hand. Deltas grow geometrically and are cut
 * to their leading digits, their running sum gives the points at which a level starts, and the
 * search from points back to a level must agree with that sum. Later cases push the same functions
 * past 32 bits, to the top of 64 bits and into tuning below its promised minimum, where they must
 * saturate or clamp and still end.
 */
#include "game/progress/levels.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Velorin;
using Data::LevelUpData;

const LevelUpData kExample{100, 1.5f, 3};

TEST(LevelsTest, DeltasKeepTheirUpperHalfOfDigits) {
    // Level 4 is 100 * 1.5^3 = 337.5; three digits keep two, so it is cut to 330, not rounded to
    // 340.
    const int64_t expected[] = {100, 150, 220, 330, 500, 750, 1100, 1700, 2500, 3800};
    for (int32_t level = 1; level <= 10; ++level)
        EXPECT_EQ(Levels::GetDeltaForLevel(kExample, level), expected[level - 1]) << "level " << level;
    EXPECT_EQ(Levels::GetDeltaForLevel(kExample, 0), 100);
    EXPECT_EQ(Levels::GetDeltaForLevel(LevelUpData{7, 1.0f, 1}, 6), 7) << "one digit is kept whole";
    EXPECT_EQ(Levels::GetDeltaForLevel(LevelUpData{7, 1.2f, 1}, 2), 8);
}

TEST(LevelsTest, ScoresFallIntoLevelBands) {
    struct Case {
        int64_t total;
        int32_t level;
    } cases[] = {{0, 1}, {99, 1}, {100, 2}, {249, 2}, {250, 3}, {469, 3}, {470, 4}, {-5, 1}};
    for (const Case& c : cases) EXPECT_EQ(Levels::GetLevel(kExample, c.total), c.level) << c.total;
    // The first point of a level must already belong to it, which catches an off-by-one between
    // the two functions.
    for (int32_t level = 1; level <= 40; ++level)
        EXPECT_EQ(Levels::GetLevel(kExample, Levels::GetPlasmaForLevel(kExample, level)), level) << level;
    EXPECT_EQ(Levels::GetPlasmaForLevel(kExample, 4), 470);
}

TEST(LevelsTest, RanksCountLevels) {
    struct Case {
        int32_t level, rank;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}};
    // A rank is 1 + level / 3 in whole numbers, so level 5 gives 2 and level 6 gives 3.
    for (const Case& c : cases) EXPECT_EQ(Levels::GetRank(kExample, c.level), c.rank) << c.level;
}

TEST(LevelsTest, LateLevelsPastThirtyTwoBitsStaySound) {
    // With coef 1.5, level 45 needs more than 2^31 points; the old int arithmetic wrapped to negative.
    int64_t delta45 = Levels::GetDeltaForLevel(kExample, 45);
    EXPECT_GT(delta45, int64_t{std::numeric_limits<int32_t>::max()});
    int64_t previous = 0;
    for (int32_t level = 2; level <= 50; ++level) {
        int64_t start = Levels::GetPlasmaForLevel(kExample, level);
        EXPECT_GT(start, previous) << level;
        previous = start;
    }
    EXPECT_EQ(Levels::GetLevel(kExample, previous), 50);
}

TEST(LevelsTest, HugeValuesSaturateInsteadOfWrapping) {
    const LevelUpData steep{1000, 10.0f, 1};
    const int64_t top = std::numeric_limits<int64_t>::max();
    // The delta saturates at 9223372036854775807; of its 19 digits the upper 10 stay and 9 become
    // zeros.
    EXPECT_EQ(Levels::GetDeltaForLevel(steep, 40), 9223372036000000000);
    EXPECT_EQ(Levels::GetPlasmaForLevel(steep, 60), top);
    int32_t last = Levels::GetLevel(steep, top);
    EXPECT_GT(last, 15);
    EXPECT_LT(last, 25);
}

TEST(LevelsTest, OutOfRangeTuningStillEnds) {
    const LevelUpData broken{0, 0.5f, 0};  // the tree promises at least 1 for each
    // Each field counts as at least 1, so every level costs one point and 10 points reach level
    // 11.
    EXPECT_EQ(Levels::GetDeltaForLevel(broken, 3), 1);
    EXPECT_EQ(Levels::GetLevel(broken, 10), 11);
    EXPECT_EQ(Levels::GetRank(broken, 4), 5);
    EXPECT_EQ(Levels::GetLevel(LevelUpData{1, 1.0f, 1}, std::numeric_limits<int64_t>::max()), Levels::kMaxLevel);
}

TEST(LevelsTest, LogLinesListFiftyLevels) {
    auto deltas = Levels::DeltaLines(kExample);
    auto starts = Levels::LevelLines(kExample);
    ASSERT_EQ(deltas.size(), 50u);
    ASSERT_EQ(starts.size(), 50u);
    EXPECT_EQ(deltas[2], "3 - 220");
    EXPECT_EQ(starts[0], "1 - 0");
    EXPECT_EQ(starts[3], "4 - 470");
}

}  // namespace
