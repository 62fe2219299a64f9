// The figures of the result popup: the run's gems and the places of the ratings as the popup shows them.
#include <gtest/gtest.h>

#include "game/screens/victory_result.h"

namespace {

TEST(VictoryResultTest, TheGemsAreTheMultiplesFromTheTotalBeforeTheRunToTheTotalAfterIt) {
    struct Case {
        int64_t totalBefore, score, plasmaPerGem;
        int32_t gems;
    };
    const Case cases[] = {
        {250, 260, 100, 3},  // 300, 400, 500
        {300, 100, 100, 2},  // a total that ended on a multiple counts it again: 300 and 400
        {301, 0, 100, 0},    // no score, no multiple
        {300, 0, 100, 1},    // no score, but the total itself is one
        {0, 0, 100, 0},      // 0 is no multiple
        {0, 99, 100, 0},
        {0, 100, 100, 1},
        {1990, 20, 10, 3},   // 1990, 2000, 2010
        {500, 500, 0, 0},    // no gems at all without a rate
        {500, 500, -5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Velorin::GemsForRun(c.totalBefore, c.score, c.plasmaPerGem), c.gems)
            << c.totalBefore << " + " << c.score << " at " << c.plasmaPerGem;
}

TEST(VictoryResultTest, APlaceShowsTheNewPlaceElseThePreviousOneAndTheRiseWhenThereIsOne) {
    struct Case {
        int32_t prev, now;
        const char* text;
        int32_t up;
    };
    const Case cases[] = {
        {7, 0, "#7", 0},   // no new place: the previous one, without the "up" sign
        {0, 0, "---", 0},  // neither
        {12, 5, "#5", 7},
        {5, 12, "#12", 0},  // a fall is no rise
        {3, 3, "#3", 0},
        {0, 4, "#4", 0},    // a first place on the board is no rise either
        {-1, -1, "---", 0},
    };
    for (const Case& c : cases) {
        Velorin::PlaceShown shown = Velorin::ShowPlace(c.prev, c.now);
        EXPECT_EQ(shown.text, c.text) << c.prev << " -> " << c.now;
        EXPECT_EQ(shown.up, c.up) << c.prev << " -> " << c.now;
    }
}

}  // namespace
