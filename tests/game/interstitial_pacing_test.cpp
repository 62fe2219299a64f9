// Lives pace the interstitial adverts between runs.
#include "game/monetization/interstitial_pacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/balance_data.h"
#include "game/monetization/advertiser.h"
#include "game/progress/player.h"
#include "player_fixture.h"
#include "scripted_ads.h"

namespace {

using Velorin::DecideInterstitial;

// Spending a life and showing an advert are two separate answers. With lives left, or with adverts
// removed or switched off, the life is still spent and no advert follows. When adverts apply but
// none is ready, neither happens, so the player does not lose a life while waiting for one to
// load.
TEST(InterstitialPacing, TheDecisionFollowsLivesReadinessScoreAndRemoval) {
    Velorin::Data::BalanceData balance;
    balance.ads = true;
    balance.adsStart = 600;
    struct Case {
        const char* what;
        int lifes;
        bool ready;
        int64_t totalScore;
        bool adsOn, removed;
        bool spend, show;
    } cases[] = {
        {"the last life, everything ready", 1, true, 600, true, false, true, true},
        {"lives left", 2, true, 5000, true, false, true, false},
        {"no lives at all", 0, true, 5000, true, false, true, true},
        {"no advert ready", 1, false, 5000, true, false, false, false},
        {"below adsStart", 1, true, 599, true, false, false, true},
        {"adverts removed", 1, true, 5000, true, true, true, false},
        {"adverts off in the balance", 1, true, 5000, false, false, true, false},
    };
    for (const Case& c : cases) {
        // The balance is shared by the rows, so this switch is written again on each pass, while
        // adsStart stays at 600.
        balance.ads = c.adsOn;
        auto pacing = DecideInterstitial(c.lifes, c.ready, c.totalScore, balance, c.removed);
        EXPECT_EQ(pacing.spendLife, c.spend) << c.what;
        EXPECT_EQ(pacing.needShowAds, c.show) << c.what;
    }
}

// Restarts as the between-runs code makes them: the decision before the curtain, the advert behind it and
// the lives refilled once it has closed.
class PacedRestarts : public ::testing::Test {
protected:
    // A total score of 1000 is well above adsStart at 100, so the score plays no part in these
    // tests and the outcome depends on lives, readiness and removal.
    PacedRestarts() {
        w.world.SetService<Platform::AdService>(&ads);
        w.Tree().ads = true;
        w.Tree().adsStart = 100;
        player = w.MakePlayer();
        player->GetData()->totalScore = 1000;
        advertiser = w.world.CreateObject("Advertiser")->AddComponent<Velorin::Advertiser>();
        w.Settle(1);
        ads.interstitial->loaded = true;
    }
    // Members are destroyed in reverse order, so ads would go before w. Destroying the objects and
    // clearing the service here means that nothing in the world still points at ads when it goes.
    ~PacedRestarts() override {
        w.world.DestroyAll();
        w.world.ClearService<Platform::AdService>(&ads);
    }
    // One restart: "spent" or "kept", and "advert" when the advert was shown (it closes at once).
    std::string Restart() {
        int before = player->GetLifesCount();
        bool show = Velorin::PaceInterstitial(*player, advertiser);
        // The count is compared before the advert's callback refills the lives. Taken later, a
        // restart that spent the last life would look as if it had gained some.
        std::string what = player->GetLifesCount() < before ? "spent" : "kept";
        if (show) {
            what += " advert";
            advertiser->ShowInterstitial({}, [this] { player->RefillLifes(); });
            ads.interstitial->Report([](Platform::AdListener& l) { l.OnAdClosed(); });
            w.Settle(1);
            // Makes an advert ready for the next restart. This runs only after one was shown, so a
            // test that sets loaded to false keeps it false throughout.
            ads.interstitial->loaded = true;
        }
        return what;
    }

    Testing::PlayerWorld w;
    Testing::ScriptedAds ads;
    Velorin::Player* player = nullptr;
    Velorin::Advertiser* advertiser = nullptr;
};

TEST_F(PacedRestarts, EveryRestartSpendsALifeAndTheLastOneShowsTheAdvertAndRefills) {
    std::vector<std::string> restarts;
    for (int i = 0; i < 7; ++i) restarts.push_back(Restart());
    // The count goes 5, 4, 3, 2, 1. The fifth restart finds 1, spends it and shows the advert,
    // whose closing refills to 5. Two more restarts leave 3.
    EXPECT_EQ(restarts, (std::vector<std::string>{"spent", "spent", "spent", "spent", "spent advert", "spent",
                                                  "spent"}))
        << "five lives: the fifth restart finds the last one";
    EXPECT_EQ(player->GetLifesCount(), 3);
}

TEST_F(PacedRestarts, WithAdvertsRemovedLivesAreStillSpentButNoAdvertIsShown) {
    player->RemoveAds(true);
    std::vector<std::string> restarts;
    for (int i = 0; i < 6; ++i) restarts.push_back(Restart());
    // Without an advert nothing refills the lives, so five restarts bring the count to 0. It
    // cannot go lower, and the sixth reads as "kept" because Restart compares counts.
    EXPECT_EQ(restarts, (std::vector<std::string>{"spent", "spent", "spent", "spent", "spent", "kept"}));
    EXPECT_EQ(player->GetLifesCount(), 0);
}

TEST_F(PacedRestarts, NoInterstitialReadyNoLifeSpentNoAdvert) {
    ads.interstitial->loaded = false;
    // Eight restarts are more than the five lives, so spending on any of them would show in the
    // count.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Restart(), "kept");
    EXPECT_EQ(player->GetLifesCount(), 5);
    EXPECT_FALSE(Velorin::PaceInterstitial(*player, nullptr)) << "without an advertiser none is ready";
}

}  // namespace
