// What happens between two runs in the game as it ships: the result popup's close restarts behind the
// curtain, where the lives pace the interstitial advert, and coming back after a long absence brings the
// pause.
#include <gtest/gtest.h>

#include <string>

#include "engine/world.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "framework/popup_gear.h"
#include "game/progress/player.h"
#include "game/run/core.h"
#include "game/screens/victory_popup.h"
#include "victory_game.h"

namespace {

using Velorin::Core;

// Drives the shipped game through VictoryGame: the tests end a run themselves, then step frames
// until the next run or an advert turns up.
class BetweenRunsTest : public ::testing::Test {
protected:
    // gtest's ASSERT macros return from the function, which a constructor does not allow, so a
    // failed start is only recorded here.
    BetweenRunsTest() : v("between_runs") { EXPECT_TRUE(v.Start()); }

    Velorin::Player& ThePlayer() const { return *v.game.Player(); }
    Framework::Curtain& TheCurtain() const { return *v.game.Director()->curtain.Get(); }
    // The refill comes first because the loop can only go down: from a maximum of 5, SetLifes(3)
    // spends two lives. A number above the maximum spends nothing and fails the assertion.
    void SetLifes(int lifes) {
        ThePlayer().RefillLifes();
        for (int i = ThePlayer().GetLifesMax(); i > lifes; --i) ThePlayer().SpendLife();
        ASSERT_EQ(ThePlayer().GetLifesCount(), lifes);
    }
    // The run ended, its popup out in full and closed with the continue button.
    void EndAndClose() {
        v.EndRun(1000, 50, 20, false);
        ASSERT_TRUE(v.WaitCascade());
        ASSERT_TRUE(v.game.Tap("Victory/Form/TapToContinue/Continue"));
    }
    // Frames until the next run is on and uncovered, or (when asked) an advert shows; false after 10 s.
    bool WaitRestartOrAdvert(bool advert = true) {
        for (int i = 0; i < 600; ++i) {
            // Looked at before the run, which stays in Defeat while an advert is up. A wait that
            // follows a shown advert passes false, as the count may still be above zero and would
            // end the wait at once.
            if (advert && v.ads.interstitial->shows > 0) return true;
            // Opened means that the curtain covers the game, so a run that has reached Go under it
            // does not count yet.
            if (v.core->GetState() == Core::State::Go && !TheCurtain().IsOpened()) return true;
            v.game.Frames();
        }
        return false;
    }
    // Away from the game for that long: the window loses the focus and gets it back.
    bool AwayShowsThePause(double seconds) {
        // Each change of focus gets two frames so that the game can notice it; the clock jumps in
        // between, while the focus is lost.
        v.game.world->application().hasFocus = false;
        v.game.Frames(2);
        v.game.clock.AdvanceSeconds(seconds);
        v.game.world->application().hasFocus = true;
        v.game.Frames(2);
        return v.game.IsShown("Pause");
    }

    Testing::VictoryGame v;
};

// The cases share one game, so each sets the lives, the removal of adverts, the count of shows and
// the readiness of the advert anew instead of relying on what the case before left.
TEST_F(BetweenRunsTest, FromAdsStartOnARestartWithAnAdvertReadySpendsALifeAndTheLastOneShowsIt) {
    struct Case {
        const char* what;
        int lifes;
        bool ready;
        bool removed;
        int lifesAfter;
        bool advert;
    };
    const Case cases[] = {
        {"no advert ready: nothing is spent or shown", 1, false, false, 1, false},
        {"an advert ready spends a life above the last", 3, true, false, 2, false},
        {"adverts removed: the life goes, no advert shows", 1, true, true, 0, false},
        {"the last life: the advert behind the curtain, then the lives refilled", 1, true, false, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLifes(c.lifes);
        ThePlayer().RemoveAds(c.removed);
        v.ads.interstitial->shows = 0;
        if (c.ready)
            v.LoadAdvert(v.ads.interstitial);
        else
            v.ads.interstitial->loaded = false;
        // Holding the old run keeps it alive, so the new one cannot get the same address and the
        // comparison of pointers below stays meaningful.
        std::shared_ptr<Core::RocketTask> run = v.core->GetRocketTask();
        EndAndClose();
        ASSERT_TRUE(WaitRestartOrAdvert());
        EXPECT_EQ(v.ads.interstitial->shows, c.advert ? 1 : 0);
        if (c.advert) {
            EXPECT_TRUE(TheCurtain().IsOpened()) << "the advert shows behind the curtain";
            EXPECT_EQ(v.core->GetState(), Core::State::Defeat) << "the run waits for the advert";
            // The last life is already spent while the advert is up; the 5 of the table is reached
            // only after the advert has closed.
            EXPECT_EQ(ThePlayer().GetLifesCount(), 0);
            v.CloseAdvert(v.ads.interstitial, false);
            ASSERT_TRUE(WaitRestartOrAdvert(false));
            v.game.Frames(2);
        }
        EXPECT_EQ(v.core->GetState(), Core::State::Go);
        EXPECT_NE(v.core->GetRocketTask(), run) << "a new run";
        EXPECT_FALSE(TheCurtain().IsOpened());
        EXPECT_EQ(ThePlayer().GetLifesCount(), c.lifesAfter);
        EXPECT_EQ(v.core->adsWasShown, c.advert);
    }
}

// The show is counted before the failure is reported, so the run is already waiting on the advert
// when the error arrives. The error has to release it just as a close does.
TEST_F(BetweenRunsTest, AnInterstitialThatCannotShowStillLetsTheNextRunStart) {
    SetLifes(1);
    v.LoadAdvert(v.ads.interstitial);
    EndAndClose();
    ASSERT_TRUE(WaitRestartOrAdvert());
    ASSERT_EQ(v.ads.interstitial->shows, 1);
    v.ads.interstitial->Report([](Platform::AdListener& l) {
        l.OnAdFailedToShow({Platform::AdErrorCode::NotReady, ""});
    });
    ASSERT_TRUE(WaitRestartOrAdvert(false));
    EXPECT_EQ(v.core->GetState(), Core::State::Go);
    EXPECT_FALSE(TheCurtain().IsOpened());
}

TEST_F(BetweenRunsTest, ComingBackAfterMoreThanThreeSecondsBringsThePauseUnlessTheResultIsOut) {
    EXPECT_FALSE(AwayShowsThePause(2.5));
    // The limit itself is still too short for a pause.
    EXPECT_FALSE(AwayShowsThePause(3));
    EXPECT_TRUE(AwayShowsThePause(10));
    EXPECT_TRUE(v.game.WaitPresented("Pause"));
    v.game.Gear("Pause")->Close(true);
    // The pause has to be back in its pool before the second half, or IsShown could report this
    // one again.
    ASSERT_TRUE(v.game.WaitReturned("Pause"));

    v.EndRun(1000, 50, 20, false);
    v.game.Frames(30);
    EXPECT_FALSE(AwayShowsThePause(60)) << "the result popup is out";
}

TEST_F(BetweenRunsTest, ATapBesideTheResultClosesItOnceAllOfItIsOutAndTheNextRunStarts) {
    std::shared_ptr<Core::RocketTask> run = v.core->GetRocketTask();
    v.EndRun(1000, 50, 20, false);
    v.game.Seconds(1.5);
    // Without this check the first tap could fall after the bubbles had finished, where closing is
    // right, and the test would prove nothing about the early tap.
    ASSERT_NE(v.Victory()->bubbleState, Velorin::VictoryPopup::BubbleState::Finished);
    v.game.script.Tap(0, {20, 20}, 2);  // the backdrop, beside the form
    v.game.Frames(4);
    EXPECT_TRUE(v.game.IsShown("Victory")) << "not while the bubbles come out";
    ASSERT_TRUE(v.WaitCascade());
    v.game.script.Tap(0, {20, 20}, 2);
    ASSERT_TRUE(WaitRestartOrAdvert(false));
    EXPECT_FALSE(v.game.IsShown("Victory"));
    EXPECT_NE(v.core->GetRocketTask(), run);
}

}  // namespace
