// Lives: five of them, one back every 600 s of the device's clock.
#include <gtest/gtest.h>

#include "game/progress/player.h"
#include "player_fixture.h"

namespace {

using Testing::PlayerWorld;

// Subscribes once the player is awake, so moments holds the changes since launch, in milliseconds.
class PlayerLifesTest : public ::testing::Test {
protected:
    PlayerLifesTest() {
        player = w.MakePlayer();
        player->EnergyRefillMomentChanged.Subscribe([this](int64_t ms) { moments.push_back(ms); });
    }
    void Spend(int times) {
        for (int i = 0; i < times; ++i) player->SpendLife();
    }
    // Moves the clock without running a frame, so the counts the tests read next have to come from
    // the clock and not from an update.
    void After(double seconds) { w.clock.AdvanceSeconds(seconds); }

    PlayerWorld w;
    Velorin::Player* player = nullptr;
    std::vector<int64_t> moments;
};

// Three spends at one instant put the last refill 1800 s ahead. The lives missing are the time
// left divided by 600, rounded up: at 599.5 s, 1200.5 s are left, so three are missing and 2
// remain; at 600 s, 1200 s are left and the count is 3.
TEST_F(PlayerLifesTest, LivesComeBackOnePerRefillTime) {
    EXPECT_EQ(player->GetLifesCount(), 5) << "full at launch";
    EXPECT_EQ(player->GetCooldownTimeSpan(), 0);
    Spend(3);
    struct Case {
        double after;  // seconds since the spending
        int count;
        double cooldown;
    } cases[] = {
        {0, 2, 600},        // the very moment: the refill under way has all of its time left
        {0.5, 2, 599.5},
        {599.5, 2, 0.5},
        {600, 3, 600},      // a whole refill time later one life is back, the next refill starts
        {600.5, 3, 599.5},
        {1799, 4, 1},
        {1800, 5, 0},
        {5000, 5, 0},
    };
    double at = 0;
    for (const Case& c : cases) {
        // The cases give times since the spending while After takes a step: from 600.5 to 1799 it
        // advances 1198.5 s.
        After(c.after - at);
        at = c.after;
        SCOPED_TRACE(c.after);
        EXPECT_EQ(player->GetLifesCount(), c.count);
        EXPECT_NEAR(player->GetCooldownTimeSpan(), c.cooldown, 1e-6);
        EXPECT_NEAR(player->GetCooldownTimeProgress(), c.count == 5 ? 1 : 1 - c.cooldown / 600, 1e-5);
    }
}

TEST_F(PlayerLifesTest, EachSpentLifeMovesTheRefillMomentOnAndTheRecordKeepsItInMilliseconds) {
    // 456.7 microseconds past a whole millisecond, so the stored moment loses that fraction and
    // lies slightly less than 600 s ahead.
    After(0.0004567);  // a moment between two milliseconds
    player->SpendLife();
    EXPECT_EQ(player->GetLifesCount(), 4) << "one spent life is one life less, even at the exact moment";
    const int64_t firstMs = PlayerWorld::kStart / 1000 + 600'000;
    player->SpendLife();
    ASSERT_EQ(moments.size(), 2u);
    EXPECT_EQ(moments[0], firstMs) << "truncated to whole milliseconds";
    EXPECT_EQ(moments[1], firstMs + 600'000) << "the second refill follows the first";
    EXPECT_EQ(player->GetData()->lifesRefillMoment, moments[1]);
    EXPECT_EQ(player->GetLifesRefillMoment(), moments[1] * 1000) << "rebuilt from the stored milliseconds";
}

// The two spends set the moment to 1200 s, long past at 3000 s. Adding 600 s to it would give 1800
// s, also past, and the spent life would cost nothing.
TEST_F(PlayerLifesTest, ASpendAfterTheRefillMomentPassedStartsFromNow) {
    Spend(2);
    After(3000);
    EXPECT_EQ(player->GetLifesCount(), 5);
    player->SpendLife();
    EXPECT_EQ(player->GetLifesRefillMoment(), w.clock.LocalNowMicros() + 600'000'000LL);
    EXPECT_EQ(player->GetLifesCount(), 4);
    EXPECT_NEAR(player->GetCooldownTimeSpan(), 600, 1e-6);
}

TEST_F(PlayerLifesTest, WithNoLifeLeftSpendingDoesNothingAndARefillMakesThemFull) {
    Spend(5);
    EXPECT_EQ(player->GetLifesCount(), 0);
    const int64_t moment = player->GetLifesRefillMoment();
    player->SpendLife();
    EXPECT_EQ(player->GetLifesRefillMoment(), moment);
    EXPECT_EQ(moments.size(), 5u) << "no event for a spend that did nothing";

    player->RefillLifes();
    EXPECT_EQ(player->GetLifesCount(), 5);
    EXPECT_EQ(player->GetCooldownTimeSpan(), 0);
    EXPECT_EQ(player->GetCooldownTimeProgress(), 1);
    // Zero in the record stands for full lives with no refill under way, and the event carries the
    // same zero.
    EXPECT_EQ(player->GetData()->lifesRefillMoment, 0);
    EXPECT_EQ(moments.back(), 0);
}

TEST_F(PlayerLifesTest, NothingOnTheFileOrBeforeTheLaunchCountsAgainstTheLives) {
    // A record whose stored refill moment lies in the future still starts a launch with full lives.
    player->GetData()->lifesRefillMoment = PlayerWorld::kStart / 1000 + 3'000'000;
    // The moment is 3000 s ahead, five refills, so counting it would leave no lives at all. Saving
    // puts it in the file that the second player finds in the same folder.
    player->SaveCache();
    Velorin::Player* again = w.MakePlayer();
    EXPECT_EQ(again->GetLifesCount(), 5);
}

}  // namespace
