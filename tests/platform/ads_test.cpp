/*
 * Plays adverts through the embedded ad network inside a simulated game and checks which reports
 * reach the listener, in what order and on which thread. AdsTest owns the game world, the network
 * and one advert; Recorder writes the reports down under a mutex, because they come on the
 * network's thread while the test reads them on the game's. Time passes through Seconds, which
 * ends with a flush of the network, so that the reports due by then can be read. LoadAnswers
 * builds a fixture per case with its own options, and FailingToShow makes the show itself fail.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assert.h"
#include "engine/ui/rect_transform.h"
#include "platform/ads/advert_screen.h"
#include "platform/ads/embedded_ad_network.h"
#include "store_fixture.h"

namespace {

using Platform::AdFormat;
using Platform::EmbeddedAdNetwork;
using Behaviour = EmbeddedAdNetwork::Behaviour;

// Writes down every report and the thread it came on.
struct Recorder : Platform::AdListener {
    void OnAdLoaded() override { Note("loaded"); }
    void OnAdFailedToLoad(const Platform::AdError& e) override {
        Note(std::string("failed to load: ") + Platform::AdErrorCodeName(e.code));
    }
    void OnAdOpening() override { Note("opening"); }
    void OnAdClosed() override { Note("closed"); }
    void OnAdFailedToShow(const Platform::AdError& e) override {
        Note(std::string("failed to show: ") + Platform::AdErrorCodeName(e.code));
    }
    void OnAdDidRecordImpression() override { Note("impression"); }
    void OnAdRewarded(const Platform::AdReward& r) override { Note("rewarded " + std::to_string(r.amount)); }
    void OnPaidEvent(const Platform::AdValue& v) override { Note("paid " + v.currencyCode); }

    // The text and its thread are pushed under one lock, so the entries at the same index of both
    // lists belong to the same report.
    void Note(std::string what) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
    // Hands out a copy, so the caller can compare it without the lock while the network's thread
    // may still add reports.
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
};

struct AdsTest : ::testing::Test {
    // The default serves the plain TEST_F cases, whose fixture GoogleTest makes without arguments;
    // derived fixtures pass options of their own.
    explicit AdsTest(EmbeddedAdNetwork::Options options = {}) : network(game.world, options) {}

    // A new advert of the network's test unit, listened to by the recorder.
    void Make(AdFormat format, std::string unit = {}) {
        Platform::AdUnitIds test = network.TestUnitIds();
        // A unit given by the caller is used whatever the format, which lets a case ask for a
        // rewarded advert with an interstitial unit.
        if (unit.empty()) unit = format == AdFormat::Rewarded ? test.rewarded : test.interstitial;
        advert = network.CreateAdvert(format, unit);
        advert->SetListener(recorder);
    }
    // Time passes first and the flush follows: reports come on another thread, and without the
    // flush Events() could be read before they are in.
    void Seconds(double s) {
        game.Seconds(s);
        network.Flush();
    }
    std::vector<std::string> Events() { return recorder->Events(); }
    Platform::AdvertScreen* Screen() { return network.screen(); }
    // Loads the advert and opens it.
    void Open(AdFormat format) {
        Make(format);
        advert->Load({});
        // A served load answers at 1.5 seconds, as LoadAnswers checks, so 2 are enough.
        Seconds(2);
        ASSERT_TRUE(advert->IsLoaded());
        advert->Show();
        game.Frames(1);
        network.Flush();
        ASSERT_TRUE(Screen());
    }

    // Declared before the network, whose constructor takes its world. Members are destroyed in
    // reverse, so the network goes before the world does.
    Testing::StoreWorld game;
    Engine::AssertCapture asserts;  // the world's objects are made and destroyed on its thread only
    EmbeddedAdNetwork network;
    // Shared with the advert as its listener; the reference kept here leaves the record readable
    // after the listener is replaced.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    // Declared last, so it is destroyed before the network that made it.
    std::unique_ptr<Platform::Advert> advert;
};

TEST_F(AdsTest, ARewardedAdvertWatchedToItsEndRewardsThenCloses) {
    Open(AdFormat::Rewarded);
    EXPECT_FALSE(advert->IsLoaded()) << "showing uses the advert up";
    EXPECT_FALSE(Screen()->closable());
    EXPECT_FALSE(Screen()->closeControl()->gameObject().activeSelf());

    // After 10 seconds the advert may be closed but has not paid its reward: the list below has no
    // rewarded entry. The next 5.5 bring the view to 15.5 seconds, and the reward is earned.
    Seconds(10);
    EXPECT_TRUE(Screen()->closable());
    EXPECT_EQ(Events(), (std::vector<std::string>{"loaded", "opening", "impression", "paid USD"}));
    Seconds(5.5);
    EXPECT_TRUE(Screen()->rewardEarned());
    game.Tap(Screen()->closeControl());
    network.Flush();
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"loaded", "opening", "impression", "paid USD", "rewarded 1", "closed"}));
    EXPECT_FALSE(Screen());
    EXPECT_TRUE(asserts.messages().empty());
}

TEST_F(AdsTest, ARewardedAdvertClosedEarlyClosesWithoutAReward) {
    Open(AdFormat::Rewarded);
    Seconds(6);
    game.Tap(Screen()->closeControl());
    // 6 seconds watched and 20 more make 26, well past the 15.5 by which a watched advert has its
    // reward, so a reward still running after the close would show up here.
    Seconds(20);
    EXPECT_EQ(Events(), (std::vector<std::string>{"loaded", "opening", "impression", "paid USD", "closed"}));
    EXPECT_FALSE(Screen());
}

TEST_F(AdsTest, TheCloseControlAndTheBackKeyWaitUntilClosingIsAllowed) {
    Open(AdFormat::Interstitial);
    // The control is there from the start and becomes active later, so one pointer serves for the
    // tap that must do nothing and for the check after 3 seconds.
    Engine::RectTransform* close = Screen()->closeControl();
    game.Tap(close);
    game.PressKey(Engine::KeyCode::Escape);
    EXPECT_TRUE(Screen()) << "neither closes the advert before its close control shows";
    Seconds(3);
    EXPECT_TRUE(close->gameObject().activeSelf());
    game.PressKey(Engine::KeyCode::Escape);
    network.Flush();
    EXPECT_FALSE(Screen());
    EXPECT_EQ(Events(), (std::vector<std::string>{"loaded", "opening", "impression", "paid USD", "closed"}))
        << "an interstitial has no reward";
}

TEST_F(AdsTest, AnAdvertTakenAwayByTheGameIsClosedAndLoadsAgain) {
    Open(AdFormat::Rewarded);
    // Nobody taps the close control here: the closed report has to follow from the loss of the
    // screen's object, or the listener would wait for an end that does not come.
    game.world.Destroy(&Screen()->gameObject());
    game.Frames(1);
    network.Flush();
    EXPECT_EQ(Events().back(), "closed");
    // The same advert object is used again, so losing its screen must not leave it stuck as
    // showing.
    advert->Load({});
    Seconds(2);
    EXPECT_TRUE(advert->IsLoaded());
}

TEST_F(AdsTest, AnAdvertNotLoadedFailsToShowAndReportsNothingElse) {
    Make(AdFormat::Rewarded);
    advert->Show();
    // The wait gives a stray opening, reward or close time to arrive; the list must still hold the
    // one failure.
    Seconds(20);
    EXPECT_EQ(Events(), (std::vector<std::string>{"failed to show: NotReady"}));
    EXPECT_FALSE(Screen());
}

TEST_F(AdsTest, ReportsComeOnTheNetworksThreadAndTheStoredReceiverCanBeDropped) {
    Open(AdFormat::Rewarded);
    ASSERT_FALSE(recorder->threads.empty());
    for (std::thread::id thread : recorder->threads) EXPECT_NE(thread, game.mainThread);
    // A listener that asks where it is called agrees.
    struct Where : Platform::AdListener {
        EmbeddedAdNetwork* network = nullptr;
        // Atomic because the network's thread adds to it while the test's thread reads it.
        std::atomic<int> onReportThread{0};
        // Adds 1 on the report thread and 0 elsewhere, so a total of 1 shows both that the
        // impression came and where.
        void OnAdDidRecordImpression() override { onReportThread += network->OnReportThread(); }
    };
    auto where = std::make_shared<Where>();
    where->network = &network;
    // The recorder has loaded and opening by now, the two events counted at the end. The
    // impression falls in the next 2 seconds and goes to the new listener.
    advert->SetListener(where);
    Seconds(2);
    EXPECT_EQ(where->onReportThread, 1);
    // An advert may have no listener: it plays on and is closed after 2 + 14 = 16 seconds with
    // nobody to tell.
    advert->SetListener(nullptr);
    Seconds(14);
    game.Tap(Screen()->closeControl());
    network.Flush();
    EXPECT_EQ(Events().size(), 2u) << "nothing reaches a receiver once it is replaced";
    EXPECT_TRUE(asserts.messages().empty());
}

TEST_F(AdsTest, InitializationReportsEveryAdapterOnTheNetworksThread) {
    std::mutex mutex;
    std::vector<Platform::AdapterStatus> adapters;
    std::thread::id where;
    // The callback holds the locals above by reference, so it must have run before the test
    // returns. It locks because it writes them on another thread.
    network.Initialize([&](const std::vector<Platform::AdapterStatus>& states) {
        std::lock_guard lock(mutex);
        adapters = states;
        where = std::this_thread::get_id();
    });
    Seconds(1);
    std::lock_guard lock(mutex);
    // The size is checked first, since the loop alone would also pass on an empty list.
    ASSERT_EQ(adapters.size(), network.MediationNetworks().size());
    for (auto& a : adapters) EXPECT_TRUE(a.ready) << a.name;
    EXPECT_NE(where, game.mainThread);
}

// How each kind of load is answered, and when: never before the answer's time, by then at the latest.
struct LoadCase {
    const char* name;
    const char* sw;      // the development switch
    const char* unit;    // empty: the test unit
    const char* answer;
    double at;           // seconds after the load
};

// Not derived from AdsTest: the network's options come from the parameter, so the test body builds
// the fixture once it has read them.
class LoadAnswers : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadAnswers, ComeAtTheirTime) {
    const LoadCase& c = GetParam();
    EmbeddedAdNetwork::Options options;
    ASSERT_TRUE(EmbeddedAdNetwork::ApplySwitch(c.sw, options));
    struct Fixture : AdsTest {
        explicit Fixture(EmbeddedAdNetwork::Options o) : AdsTest(o) {}
        // GoogleTest leaves TestBody pure virtual; an empty one lets the fixture be built by hand
        // as a local object.
        void TestBody() override {}
    } f(options);
    f.Make(AdFormat::Rewarded, c.unit);
    f.advert->Load({});
    // Looks on both sides of the answer's time: for 1.5 the list is empty at 1.3 and holds the
    // answer at 1.8, for 8 the two looks are at 7.8 and 8.3. The max keeps a time under 0.2 from
    // becoming a negative wait.
    f.Seconds(std::max(0.0, c.at - 0.2));
    EXPECT_TRUE(f.Events().empty()) << c.name;
    f.Seconds(0.5);
    EXPECT_EQ(f.Events(), (std::vector<std::string>{c.answer})) << c.name;
    EXPECT_EQ(f.advert->IsLoaded(), std::string(c.answer) == "loaded");
    // No fill and a timeout are failures of one load, and the network still counts as there; of
    // these switches, offline alone takes it away.
    EXPECT_EQ(f.network.HasNetwork(), std::string(c.sw) != "offline");
}

INSTANTIATE_TEST_SUITE_P(
    Ads, LoadAnswers,
    ::testing::Values(LoadCase{"served", "ok", "", "loaded", 1.5},
                      LoadCase{"no fill", "fail", "", "failed to load: NoFill", 1.5},
                      LoadCase{"timed out", "timeout", "", "failed to load: Timeout", 8},
                      LoadCase{"offline", "offline", "", "failed to load: NetworkError", 1.5},
                      LoadCase{"an interstitial unit", "ok", "emb-interstitial-test", "failed to load: InvalidRequest", 0.3},
                      LoadCase{"another network's unit", "ok", "abc/123", "failed to load: InvalidRequest", 0.3}),
    [](const auto& info) {
        // GoogleTest wants letters, digits and underscores in a test name, so "no fill" becomes
        // "no_fill". The cast is needed because isalnum is undefined for a negative char.
        std::string name = info.param.name;
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(AdsSwitch, TakesItsValuesAndRefusesOthers) {
    EmbeddedAdNetwork::Options options;
    EXPECT_TRUE(EmbeddedAdNetwork::ApplySwitch("noshow", options));
    EXPECT_EQ(options.behaviour, Behaviour::FailToShow);
    // A refused value must leave the options as they were: FailToShow, set above, would be lost if
    // a refusal reset them. The match is exact in case and length, as "OK" and "fails" show.
    for (const char* bad : {"", "OK", "fails", "off line"}) {
        EXPECT_FALSE(EmbeddedAdNetwork::ApplySwitch(bad, options)) << bad;
        EXPECT_EQ(options.behaviour, Behaviour::FailToShow);
        EXPECT_TRUE(options.network);
    }
}

struct FailingToShow : AdsTest {
    // Static, because it runs to make the base's argument, before the fixture itself exists.
    static EmbeddedAdNetwork::Options Options() {
        EmbeddedAdNetwork::Options o;
        o.behaviour = Behaviour::FailToShow;
        return o;
    }
    FailingToShow() : AdsTest(Options()) {}
};

// The load succeeds as usual and the failure comes at the show. It uses the advert up all the
// same, and no closed report follows, so a game has to go on from the failure report.
TEST_F(FailingToShow, ARewardedAdvertThatFailsToShowNeitherRewardsNorCloses) {
    Make(AdFormat::Rewarded);
    advert->Load({});
    Seconds(2);
    ASSERT_TRUE(advert->IsLoaded());
    advert->Show();
    Seconds(20);
    EXPECT_EQ(Events(), (std::vector<std::string>{"loaded", "failed to show: InternalError"}));
    EXPECT_FALSE(Screen());
    EXPECT_FALSE(advert->IsLoaded());
}

}  // namespace
