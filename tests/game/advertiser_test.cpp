// The advertiser over a scripted advertising service whose reports come from a thread of their own, and
// over the embedded network: adverts watched, skipped and failed.
#include "game/monetization/advertiser.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../platform/store_fixture.h"
#include "engine/application.h"
#include "framework/build.h"
#include "framework/pool.h"
#include "game/monetization/rewarded_gems.h"
#include "platform/ads/advert_screen.h"
#include "platform/ads/embedded_ad_network.h"
#include "scripted_ads.h"

namespace {

using Platform::AdFormat;
using Testing::ScriptedAds;

// Tests reach the adverts through the scripted service and read the outcome from calls, the log
// and the advertiser's flags. The members are destroyed in reverse order, so ads goes before game;
// the destructor body therefore has to part the two first.
class AdvertiserTest : public ::testing::Test {
protected:
    // The service is registered before a test creates the advertiser, because the advertiser makes
    // its adverts and asks for consent as it starts.
    AdvertiserTest() { game.world.SetService<Platform::AdService>(&ads); }
    ~AdvertiserTest() override {
        // The advertiser goes first, while the service it uses is still alive, and the world's
        // pointer to the service is cleared after that. Left to member destruction, the world
        // would outlive the service with both still in place.
        game.world.DestroyAll();
        game.world.ClearService<Platform::AdService>(&ads);
    }

    // The advertiser, started; deviceName names a developer device when given.
    Velorin::Advertiser* Start(const std::string& deviceName = {}) {
        // An empty name adds no Build object and leaves the application's device name as it is, so
        // the advertiser starts without a list of developer devices.
        if (!deviceName.empty()) {
            // The list holds the same single name for any caller, so the deviceName argument alone
            // decides whether this counts as a developer device.
            game.world.CreateObject("Build")->AddComponent<Build>()->developerDeviceNames = {"dev-phone"};
            game.world.application().deviceName = deviceName;
        }
        Engine::GameObject* go = game.world.CreateObject("Advertiser");
        advertiser = go->AddComponent<Velorin::Advertiser>();
        blocker = game.world.CreateObject("Blocker", &go->transform());
        advertiser->blockerGo = blocker;
        // Start-up runs in this frame, after blockerGo and the device name are set. Both adverts
        // exist and have been asked to load once when Start returns.
        game.Frames(1);
        return advertiser;
    }
    // Records the callbacks of one showing, with the thread they ran on.
    std::function<void()> Note(const std::string& what) {
        // The text is captured by value because the callback runs long after the argument is gone.
        // The thread check sits inside the callback, so a call made directly from the service's
        // thread fails the test under the name of that callback.
        return [this, what] {
            calls.push_back(what);
            EXPECT_EQ(std::this_thread::get_id(), game.mainThread) << what;
        };
    }

    Testing::StoreWorld game;
    ScriptedAds ads;
    Velorin::Advertiser* advertiser = nullptr;
    Engine::GameObject* blocker = nullptr;
    std::vector<std::string> calls;
};

TEST_F(AdvertiserTest, StartsBothAdvertsWithConsentAndLogsTheAdapters) {
    Start();
    // This stops the test at a missing advert, since the lines below dereference both pointers.
    ASSERT_TRUE(ads.rewarded && ads.interstitial);
    EXPECT_EQ(ads.rewarded->unitId(), advertiser->rewardedAdUnitId);
    EXPECT_EQ(ads.rewarded->loads, 1);
    EXPECT_EQ(ads.interstitial->loads, 1);
    EXPECT_EQ(ads.consent, (std::map<std::string, bool>{{"Exchange", true}, {"House", true}}));
    EXPECT_TRUE(game.log.Contains("[Advertiser] Adapter: House is initialized."));
    // An adapter that is not ready is just logged: both loads above went out all the same.
    EXPECT_TRUE(game.log.Contains("[Advertiser] Adapter: Exchange not ready."));
}

TEST_F(AdvertiserTest, ADeveloperDeviceUsesTheTestUnits) {
    // The first pair is spelled out because the type of the braced list is deduced from it; the
    // second pair then converts to that type.
    for (auto [device, rewarded] :
         {std::pair{"dev-phone", "test-rewarded"}, {"players-phone", "emb-rewarded-velorin"}}) {
        // Without this the second round would still hold the first round's Build object and
        // advertiser. The service stays registered, and ads.rewarded then points to the advert of
        // the new advertiser.
        game.world.DestroyAll();
        Start(device);
        EXPECT_EQ(ads.rewarded->unitId(), rewarded) << device;
    }
}

TEST_F(AdvertiserTest, ReportsFromAnotherThreadReachTheGameInTheNextFrameRewardBeforeClose) {
    Start();
    ads.rewarded->loaded = true;
    ASSERT_TRUE(advertiser->IsRewardedReady());
    advertiser->ShowRewarded(Note("closed"), Note("rewarded"));
    EXPECT_EQ(ads.rewarded->shows, 1);
    // The close is reported before the reward, both from the service's thread.
    ads.rewarded->Report([](Platform::AdListener& l) {
        l.OnAdOpening();
        l.OnAdClosed();
        l.OnAdRewarded({"Reward", 1});
    });
    EXPECT_TRUE(calls.empty()) << "nothing is called on the service's thread";
    // The reports have done no more than set these flags. The next frame reads them on the main
    // thread and looks at the reward before the close, which is how the order of the reports gets
    // turned round.
    EXPECT_TRUE(advertiser->flags->rewardedRewarded_Needed && advertiser->flags->rewardedClosed_Needed);
    game.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"rewarded", "closed"}));
    EXPECT_FALSE(advertiser->flags->rewardedRewarded_Needed || advertiser->flags->rewardedClosed_Needed);
    // The first load was made at start-up, so the close accounts for the second.
    EXPECT_EQ(ads.rewarded->loads, 2) << "loaded again after it closed";
    // Further frames with no new report show that the flags were cleared on delivery and do not
    // fire again.
    game.Frames(2);
    EXPECT_EQ(calls.size(), 2u) << "each report is delivered once";
    EXPECT_TRUE(game.log.Contains("[Advertiser] Rewarded_OnAdClosed"));
    EXPECT_TRUE(game.log.Contains("[Advertiser] Rewarded_OnAdRewarded"));
}

TEST_F(AdvertiserTest, TheInterstitialIsClosedThenPaidAndNeverRewarded) {
    Start();
    ads.interstitial->loaded = true;
    // The rewarded callbacks are set as well, so a reward reported by the interstitial would show
    // up in calls if it were passed on to them.
    advertiser->ShowRewarded(Note("rewarded closed"), Note("rewarded"));
    // The paid callback is the first argument and the closed one the second, while delivery runs
    // the other way: closed comes before paid, although the payment is reported first below.
    advertiser->ShowInterstitial(Note("paid"), Note("closed"));
    ads.interstitial->Report([](Platform::AdListener& l) {
        l.OnPaidEvent({1000, "USD"});
        l.OnAdRewarded({"Reward", 1});  // an interstitial earns nothing
        l.OnAdClosed();
    });
    game.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"closed", "paid"}));
    EXPECT_TRUE(game.log.Contains("[Advertiser] Interstitial_OnPaidEvent"));
}

TEST_F(AdvertiserTest, ANewShowReplacesTheCallbacksAndAFailedShowDeliversNothing) {
    Start();
    ads.rewarded->loaded = true;
    advertiser->ShowRewarded(Note("first closed"), Note("first rewarded"));
    // No report has come in between, so the first pair of callbacks is dropped without having run.
    advertiser->ShowRewarded(Note("second closed"), Note("second rewarded"));
    ads.rewarded->Report([](Platform::AdListener& l) {
        l.OnAdFailedToShow({Platform::AdErrorCode::NotReady, ""});
    });
    game.Frames(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(game.log.Contains("[Advertiser] Rewarded_OnAdFailedToShow"));
    // The failed show did not discard the second pair: a close reported afterwards still reaches
    // its closed callback.
    ads.rewarded->Report([](Platform::AdListener& l) { l.OnAdClosed(); });
    game.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"second closed"}));
}

TEST_F(AdvertiserTest, TheBlockerShowsWhileAnAdvertIsOpen) {
    Start();
    EXPECT_FALSE(blocker->activeSelf());
    // No show was asked for here. The blocker follows the opening and closing reports, and changes
    // in the frame after each of them.
    ads.interstitial->Report([](Platform::AdListener& l) { l.OnAdOpening(); });
    game.Frames(1);
    EXPECT_TRUE(blocker->activeSelf());
    ads.interstitial->Report([](Platform::AdListener& l) { l.OnAdClosed(); });
    game.Frames(1);
    EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(AdvertiserTest, TheLoadCheckAsksEveryTwentySecondsOfGameTimeAndOnlyWithANetwork) {
    Start();
    // Both loads failed: the check asks again.
    game.world.time().timeScale = 1;
    // With the time scale at 1 the steps count as game time. 19.5 s stays short of the 20 s
    // interval, and the further second brings the total to 20.5 s, past one check but far from a
    // second.
    Testing::StepSeconds(game.world, 19.5, 0.05);
    EXPECT_EQ(ads.rewarded->loads, 1);
    Testing::StepSeconds(game.world, 1, 0.05);
    EXPECT_EQ(ads.rewarded->loads, 2);
    EXPECT_EQ(ads.interstitial->loads, 2);

    ads.interstitial->loaded = true;
    // Called directly, the check does not wait for the interval. The interstitial is loaded and
    // stays at 2 requests, while the rewarded advert is not and goes to 3.
    advertiser->LoadIfNeeded();
    EXPECT_EQ(ads.interstitial->loads, 2) << "a loaded advert is not asked for again";
    EXPECT_EQ(ads.rewarded->loads, 3);

    ads.network = false;
    // The rewarded advert is still not loaded, so it would be asked for here if the network were
    // there.
    advertiser->LoadIfNeeded();
    game.world.time().timeScale = 0;  // paused: no game time passes
    Testing::StepSeconds(game.world, 30, 0.05);
    ads.network = true;
    EXPECT_EQ(ads.rewarded->loads, 3) << "no network, no request";
}

// The embedded network's rewarded advert, watched to its end, closed early and failing.
class RewardedAdvertTest : public ::testing::Test {
protected:
    // The options are a parameter so that a derived fixture can change how the network behaves
    // before anything uses it.
    explicit RewardedAdvertTest(Platform::EmbeddedAdOptions options = {}) : network(game.world, options) {
        game.world.SetService<Platform::AdService>(&network);
        advertiser = game.world.CreateObject("Advertiser")->AddComponent<Velorin::Advertiser>();
        // The pool is created inactive and switched on once its configuration is in place, so it
        // never wakes with an empty list.
        Engine::GameObject* poolGo = game.world.CreateObject("Messages", nullptr, false);
        messages = poolGo->AddComponent<Framework::Pool>();
        messages->objectsConfigs.push_back({"LoadingAds", &message, 1, true, "Self", false});
        poolGo->SetActive(true);
    }
    ~RewardedAdvertTest() override {
        // The pool holds the address of message, and the advertiser uses network. Both are
        // destroyed before game, so the objects must go while they still exist.
        game.world.DestroyAll();
        game.world.ClearService<Platform::AdService>(&network);
    }
    // Flush comes before the last frame because the advertiser passes reports on in a frame; a
    // report that arrives at the end of the stepped time is thus delivered before this returns.
    void Seconds(double s) {
        game.Seconds(s);
        network.Flush();
        game.Frames(1);
    }
    // Returns true when the advert was started and false when the loading message was taken from
    // the pool instead. The reward callback comes first here, unlike in Advertiser::ShowRewarded,
    // which takes the closed one first.
    bool Watch() {
        return Velorin::ShowRewardedOrLoading(
            advertiser, messages, [this] { calls.push_back("rewarded"); },
            [this] { calls.push_back("closed"); });
    }

    Testing::StoreWorld game;
    Platform::EmbeddedAdNetwork network;
    Velorin::Advertiser* advertiser = nullptr;
    Engine::Template message{"LoadingAds", false,
                             [](Engine::GameObject& go) { go.AddComponent<Framework::Poolable>(); }};
    Framework::Pool* messages = nullptr;
    std::vector<std::string> calls;
};

TEST_F(RewardedAdvertTest, WatchedToItsEndRewardsThenCloses) {
    Seconds(3);
    ASSERT_TRUE(advertiser->IsRewardedReady());
    ASSERT_TRUE(Watch());
    // Half a second beyond the full length, so the reward is already earned when the screen is
    // closed.
    Seconds(network.options().rewardedSeconds + 0.5);
    ASSERT_TRUE(network.screen() && network.screen()->rewardEarned());
    network.screen()->Close();
    Seconds(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"rewarded", "closed"}));
    Seconds(3);
    EXPECT_TRUE(advertiser->IsRewardedReady()) << "loaded again";
}

TEST_F(RewardedAdvertTest, SkippedOnlyCloses) {
    Seconds(3);
    ASSERT_TRUE(Watch());
    // Long enough for the screen to be closable, but closed before the reward is earned, so the
    // closed callback runs alone.
    Seconds(network.options().rewardedClosableAfter + 0.5);
    ASSERT_TRUE(network.screen() && network.screen()->closable());
    network.screen()->Close();
    Seconds(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
}

TEST_F(RewardedAdvertTest, NotLoadedYetTheMessageSaysSo) {
    // No time has passed since the fixture was built, so no advert can be ready yet.
    EXPECT_FALSE(Watch());
    EXPECT_TRUE(messages->IsGot("LoadingAds"));
    EXPECT_TRUE(calls.empty());
}

class FailingAdvertTest : public RewardedAdvertTest {
protected:
    FailingAdvertTest() : RewardedAdvertTest(Options()) {}
    // Static, because it runs to make the argument of the base constructor, when no part of this
    // object has been built.
    static Platform::EmbeddedAdOptions Options() {
        Platform::EmbeddedAdOptions o;
        o.behaviour = Platform::EmbeddedAdOptions::Behaviour::FailToShow;
        return o;
    }
};

TEST_F(FailingAdvertTest, AnAdvertThatFailsToShowDeliversNothing) {
    Seconds(3);
    // True, since the advert was loaded and its show was started. The failure comes later as a
    // report, and it runs neither callback.
    ASSERT_TRUE(Watch());
    Seconds(20);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(game.log.Contains("[Advertiser] Rewarded_OnAdFailedToShow"));
}

}  // namespace
