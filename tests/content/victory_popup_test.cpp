// The result popup in the game as it ships: a run ended with a chosen result and total, the run reported
// to the player, the popup's bubbles, its gems (once more for each watched advert) and the ratings' places
// as the backend answers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/player_data.h"
#include "game/progress/player.h"
#include "game/run/core.h"
#include "game/screens/victory_popup.h"
#include "victory_game.h"

namespace {

using Velorin::VictoryPopup;

// Every test starts with a run under way in the whole game. The usual path is to queue the
// backend's answers, end the run, wait for the cascade, and then read labels and active objects by
// their path in the popup.
class VictoryPopupTest : public ::testing::Test {
protected:
    // Fatal assertions cannot be used in a constructor, so a failed start is recorded here and the
    // test body still runs.
    VictoryPopupTest() : v("victory_popup") { EXPECT_TRUE(v.Start()); }

    int64_t Gems() const { return v.game.Player()->GetData()->gems; }
    // Names the bubbles of the current result. A part left out of the cascade has no entry, which
    // lets tests count a name to see whether it takes part.
    std::vector<std::string> Bubbles() const {
        std::vector<std::string> names;
        for (const Velorin::Bubble& b : v.Victory()->activeBubbleList) names.push_back(b.name);
        return names;
    }
    // The popup closed and the next run under way.
    void NextRun() {
        v.Victory()->Gear->Close(true);
        // Go alone is not enough: the popup must also be hidden and the curtain no longer open, or
        // the next EndRun could fall into the transition between runs.
        for (int i = 0; i < 600 && !(v.core->GetState() == Velorin::Core::State::Go &&
                                     !v.game.IsShown("Victory") && !v.game.Director()->curtain->IsOpened());
             ++i)
            v.game.Frames();
        ASSERT_EQ(v.core->GetState(), Velorin::Core::State::Go);
    }
    // A pushPlayer answer: 0-based indices, -1 for none.
    void Answer(int prevIndex, int newIndex) {
        // Answers are used up in the order queued, one for each push. When a run is reported, the
        // first goes to the world rating, the second to the country and the third to today.
        v.game.functions->answers.push_back(Platform::Answer<std::string>::Ok(
            "{\"prevIndex\":" + std::to_string(prevIndex) +
            ",\"notSoGoodResultIndex\":9,\"newIndex\":" + std::to_string(newIndex) + "}"));
    }
    // Counts every push since the game started, so a test that wants only the new ones compares
    // with an earlier count.
    int Pushes() const {
        return static_cast<int>(
            std::count(v.game.functions->calls.begin(), v.game.functions->calls.end(), "pushPlayer"));
    }

    Testing::VictoryGame v;
};

TEST_F(VictoryPopupTest, TheRunsGemsAreCountedShownAndPaidOnceAndTheBarsShowOneLevelStep) {
    // The shipped balance: a gem every 100 plasma, a new map every 400, levels from 0, 100, 220, 370, 560.
    struct Case {
        int64_t totalBefore;
        int32_t score;
        int32_t gems;
        // After a level-up these are the reached level and the one before it; otherwise they are
        // the current level and the next.
        const char* levelFrom;
        const char* levelTo;
        bool levelUp;  // the bar fills: the level's message
        bool newMap;   // the map's bar fills: the new map's message
    };
    // In the first row 250 + 260 = 510 passes 300, 400 and 500 for three gems, goes from level 3
    // to 4 at 370, and passes the map's 400. In the third, 90 + 200 = 290 passes 100 and 200 for
    // two gems and ends on level 3, still short of 400.
    const Case cases[] = {
        {250, 260, 3, "3", "4", true, true},  // 300, 400, 500
        {301, 0, 0, "3", "4", false, false},  // no gems: their bubble is left out
        {90, 200, 2, "2", "3", true, false},  // 100, 200; from level 1 across 2 to 3: the last step
    };
    Engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.totalBefore) + " + " + std::to_string(c.score));
        log.Clear();
        // All rows play in one game, so gems add up from row to row and only the difference can be
        // checked. The total needs no such care, as EndRun overwrites it.
        const int64_t before = Gems();
        v.EndRun(c.totalBefore, c.score, 61.5f, false);
        VictoryPopup* popup = v.Victory();
        ASSERT_NE(popup, nullptr);
        // The number of gems is settled as soon as the run ends, while the balance is compared
        // only after the cascade and the flight.
        EXPECT_EQ(popup->gems, c.gems) << c.totalBefore << " + " << c.score;
        ASSERT_TRUE(v.WaitCascade());
        v.game.Seconds(3);  // the gems' flight, the bars settling
        EXPECT_EQ(Gems(), before + c.gems) << "paid once, after the flight";
        const std::vector<std::string> bubbles = Bubbles();
        EXPECT_EQ(std::count(bubbles.begin(), bubbles.end(), "Gems"), c.gems > 0 ? 1 : 0);
        // The run ended with compete off, so the invitation to choose a nickname takes the place
        // of the ratings.
        EXPECT_EQ(std::count(bubbles.begin(), bubbles.end(), "Nickname"), 1)
            << "a player who does not compete";
        EXPECT_EQ(std::count(bubbles.begin(), bubbles.end(), "GlobalLocalDaily"), 0);
        if (c.gems > 0) EXPECT_EQ(v.Text("Gems/Earned/Count"), std::to_string(c.gems));
        EXPECT_EQ(v.Text("LevelUp/LevelFrom"), c.levelFrom);
        EXPECT_EQ(v.Text("LevelUp/LevelTo"), c.levelTo);
        EXPECT_EQ(v.Text("Results/Score"), "<sprite=\"Plasma\" index=0>" + std::to_string(c.score))
            << "counted up";
        // The 61.5 s given to EndRun are shown as one minute, 1.50 seconds.
        EXPECT_EQ(v.Text("Results/Time"), "<sprite=\"Time\" index=0>1:01.50");
        EXPECT_EQ(v.Active("LevelUp/Message"), c.levelUp);
        EXPECT_EQ(v.Active("LevelUp/Bar"), !c.levelUp) << "a full bar gives way to the message";
        // The log is cleared for each row, so an earlier level-up cannot be counted again. Only
        // the line for the level finally reached is counted, which for 90 to 290 is level 3.
        EXPECT_EQ(log.Count("[Analytics] level_up level=" + std::string(c.levelTo)), c.levelUp ? 1 : 0);
        EXPECT_EQ(v.Active("NewMap/Message"), c.newMap);
        EXPECT_EQ(v.Active("NewMap/Bar"), !c.newMap);
        NextRun();
    }
    // EndRun sets only the total before the run, so reaching 290 shows that the game added the
    // score itself.
    EXPECT_EQ(v.game.Player()->GetData()->totalScore, 90 + 200) << "the last run was recorded";
}

TEST_F(VictoryPopupTest, PlacesWaitForTheLastBubbleAndShowTheNewPlaceThePreviousOneOrNone) {
    // Queued before the run ends, because ending it is what sets off the pushes.
    Answer(11, 4);   // world: from 12 to 5
    Answer(6, -1);   // country: no new place, 7 before
    Answer(-1, -1);  // today: none
    v.EndRun(1000, 120, 30, true);
    VictoryPopup* popup = v.Victory();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 120 && Pushes() < 3; ++i) v.game.Frames();
    ASSERT_EQ(Pushes(), 3);
    v.game.Frames(5);  // the answers are in
    // Guards the next check: a hidden label proves that places are held back only if the cascade
    // is still running after the answers have come.
    ASSERT_NE(popup->bubbleState, VictoryPopup::BubbleState::Finished);
    EXPECT_FALSE(v.Active("GlobalLocalDaily/World/Place/Label")) << "held until every bubble is out";

    ASSERT_TRUE(v.WaitCascade());
    v.game.Frames(3);
    // Indices count from 0 and places from 1, so index 4 reads "#5". The climb is the difference
    // between the old and new index, 11 - 4 = 7.
    EXPECT_EQ(v.Text("GlobalLocalDaily/World/Place/Label"), "#5");
    EXPECT_TRUE(v.Active("GlobalLocalDaily/World/Place/Up"));
    EXPECT_EQ(v.Text("GlobalLocalDaily/World/Place/Up/Count"), "7");
    // A new index of -1 falls back to the previous one, 6, shown as "#7" with no climb. When both
    // are -1 there is nothing to fall back on, and the label is dashes.
    EXPECT_EQ(v.Text("GlobalLocalDaily/Country/Place/Label"), "#7");
    EXPECT_FALSE(v.Active("GlobalLocalDaily/Country/Place/Up"));
    EXPECT_EQ(v.Text("GlobalLocalDaily/Today/Place/Label"), "---");
    for (const char* board : {"World", "Country", "Today"}) {
        EXPECT_FALSE(v.Active(std::string("GlobalLocalDaily/") + board + "/Spinner")) << board;
        EXPECT_FALSE(v.Active(std::string("GlobalLocalDaily/") + board + "/Place/Fault")) << board;
    }
    EXPECT_EQ(popup->globalRatingPlace, 5);
    EXPECT_FALSE(popup->globalBest);
}

TEST_F(VictoryPopupTest, AFailedRatingShowsItsSignAndATapRetriesThatRatingAlone) {
    v.EndRun(1000, 120, 30, true);  // nothing queued: every push fails
    ASSERT_TRUE(v.WaitCascade());
    v.game.Frames(3);
    for (const char* board : {"World", "Country", "Today"}) {
        EXPECT_TRUE(v.Active(std::string("GlobalLocalDaily/") + board + "/Place/Fault")) << board;
        EXPECT_FALSE(v.Active(std::string("GlobalLocalDaily/") + board + "/Place/Label")) << board;
    }
    // Taken after the failed pushes, so the retry can be measured as exactly one more.
    const int pushes = Pushes();
    // One answer is enough, since the tap pushes a single rating. Index 2 becomes "#3" below.
    Answer(-1, 2);
    ASSERT_TRUE(v.game.Tap("Victory/Form/GlobalLocalDaily/Country"));
    EXPECT_EQ(Pushes(), pushes + 1) << "one rating again";
    EXPECT_FALSE(v.game.IsShown("Rating")) << "a failed rating's tap retries instead of opening the board";
    v.game.Frames(3);
    EXPECT_EQ(v.Text("GlobalLocalDaily/Country/Place/Label"), "#3");
    EXPECT_FALSE(v.Active("GlobalLocalDaily/Country/Place/Fault"));
    EXPECT_TRUE(v.Active("GlobalLocalDaily/World/Place/Fault")) << "the others keep theirs";
    EXPECT_TRUE(v.Active("GlobalLocalDaily/Today/Place/Fault"));

    // An answered rating's tap opens its board.
    ASSERT_TRUE(v.game.Tap("Victory/Form/GlobalLocalDaily/Country"));
    EXPECT_TRUE(v.game.IsShown("Rating"));
    // The same tap now opens the board without a push, so what a tap does depends on whether the
    // rating has its answer.
    EXPECT_EQ(Pushes(), pushes + 1);
}

TEST_F(VictoryPopupTest, ATouchMakesTheRemainingBubblesComeFiveTimesSooner) {
    // Ends a run and returns the frames from the cascade's start to its finish. Counting begins
    // once the state leaves NoStarted, so the wait for the popup does not blur the comparison
    // between the two runs.
    auto framesToFinish = [&](bool touch) {
        v.EndRun(1000, 300, 30, false);
        VictoryPopup* popup = v.Victory();
        for (int i = 0; i < 600 && popup->bubbleState == VictoryPopup::BubbleState::NoStarted; ++i)
            v.game.Frames();
        // A touch on the dimmed backdrop, which does nothing else during the cascade.
        if (touch) v.game.script.Tap(0, {20, 20}, 2);
        int frames = 0;
        // The limit of 1200 frames keeps a cascade that never finishes from hanging the test.
        while (popup->bubbleState != VictoryPopup::BubbleState::Finished && frames < 1200) {
            v.game.Frames();
            ++frames;
        }
        EXPECT_TRUE(v.game.IsShown("Victory")) << "the touch does not close the popup";
        // Leaves a fresh run under way, which the next call needs before it can end one.
        NextRun();
        return frames;
    };
    const int slow = framesToFinish(false);
    const int fast = framesToFinish(true);
    // The slow run has to be long enough for a fifth of it to stand out from the tolerance. With
    // 300 slow frames, for instance, the fast run should take 60, and anything from 54 to 66
    // passes.
    EXPECT_GT(slow, 120) << "the delays add up to seconds";
    EXPECT_NEAR(fast, slow / 5.0, 6) << "slow " << slow << ", fast " << fast;
}

TEST_F(VictoryPopupTest, TheGemsButtonRepaysTheRunsGemsOncePerWatchedAdvert) {
    // Loaded before the run ends, so the advert is ready by the time the button is tapped.
    v.LoadAdvert(v.ads.rewarded);
    v.EndRun(250, 260, 40, false);  // 3 gems
    ASSERT_TRUE(v.WaitCascade());
    v.game.Seconds(2);
    // Read after the run's own three gems have been paid, so whatever is added later comes from
    // the advert alone.
    const int64_t afterRun = Gems();
    ASSERT_TRUE(v.game.Tap("Victory/Form/Gems/MoreGems"));
    EXPECT_EQ(v.ads.rewarded->shows, 1);
    // The network reports the reward twice for one view.
    v.ads.rewarded->Report([](Platform::AdListener& l) {
        l.OnAdOpening();
        l.OnAdRewarded({});
    });
    v.game.Frames(2);
    // Reports the opening and the reward again before closing, so the listener hears of two
    // rewards in one view. The balance may still grow by three only, not six.
    v.CloseAdvert(v.ads.rewarded, true);
    v.game.Seconds(2);
    EXPECT_EQ(Gems(), afterRun + 3) << "the run's gems once more, once";
    EXPECT_EQ(v.Victory()->gemsX, 3);
    EXPECT_EQ(v.Text("Gems/MoreGems/Caption"), "x3");

    // Without an advert ready the button only says so.
    ASSERT_TRUE(v.game.Tap("Victory/Form/Gems/MoreGems"));
    // The count of shows stays at one: this tap starts no advert and pays nothing, and the message
    // is its only effect.
    EXPECT_EQ(v.ads.rewarded->shows, 1);
    EXPECT_EQ(Gems(), afterRun + 3);
    Framework::Pool* messages = v.game.Director()->Get<Framework::Pool>("Messages");
    EXPECT_TRUE(messages->IsGot("LoadingAds"));
    v.Victory()->Gear->Close(true);
    v.game.Seconds(1);
    EXPECT_FALSE(messages->IsGot("LoadingAds")) << "the message goes with the popup";
}

TEST_F(VictoryPopupTest, APlayerWhoJoinsTheRatingsFromTheResultSeesThemWaitForTheirPlaces) {
    // With compete off the result is not sent to the ratings, which the zero pushes below confirm
    // right up to the moment the player joins.
    v.EndRun(1000, 120, 30, false);
    ASSERT_TRUE(v.WaitCascade());
    EXPECT_FALSE(v.Active("GlobalLocalDaily"));
    ASSERT_TRUE(v.game.Tap("Victory/Form/Nickname/NicknameButton"));
    ASSERT_TRUE(v.game.WaitPresented("Nickname"));
    EXPECT_EQ(Pushes(), 0);
    // Only one answer is queued for the three pushes to come. The world rating takes it, and the
    // country and today find none and fail, which the last check relies on.
    Answer(-1, 0);  // the world's first place
    // The result is set before closing, so that whoever handles the close finds Agree already
    // there.
    v.game.Gear("Nickname")->SetResult(Framework::PopupGear::Result::Agree);
    v.game.Gear("Nickname")->Close(true);
    v.game.Frames(2);
    EXPECT_FALSE(v.Active("Nickname"));
    EXPECT_TRUE(v.Active("GlobalLocalDaily"));
    EXPECT_TRUE(v.game.Player()->GetData()->compete);
    // Joining sends the run that has already ended to the ratings. The pushes need not all come in
    // one frame, so up to 120 are allowed.
    for (int i = 0; i < 120 && Pushes() < 3; ++i) v.game.Frames();
    EXPECT_EQ(Pushes(), 3) << "the run goes to the three ratings";
    v.game.Frames(3);
    EXPECT_EQ(v.Text("GlobalLocalDaily/World/Place/Label"), "#1");
    // Index 0 is place 1, which sets globalBest and shows the world's best sign instead of the
    // plain new record.
    EXPECT_TRUE(v.Victory()->globalBest);
    EXPECT_TRUE(v.Active("Record/BestInTheWorld")) << "a first place is the world's best";
    EXPECT_FALSE(v.Active("Record/NewRecord"));
    EXPECT_TRUE(v.Active("GlobalLocalDaily/Country/Place/Fault")) << "the others failed";
}

}  // namespace
