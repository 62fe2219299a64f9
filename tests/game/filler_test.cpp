/*
 * Drives the two fillers that fetch data for a screen, one through a cloud function and one from a
 * database path, and checks which answers reach the screen. Function calls are held until a test
 * answers them by index, so it decides when and in which order answers arrive. A request shows the
 * spinner and ends in a Fill on the owner or in the no-connection buttons. Answers to requests
 * that timed out, were replaced or lost their screen are dropped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/button.h"
#include "game/online/async_filler.h"
#include "game/online/cloud_filler.h"
#include "game/online/fillable.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/embedded_database.h"
#include "platform/cloud/functions.h"
#include "tests/support/held_functions.h"
#include "tests/support/test_support.h"

namespace {

using Platform::Answer;

// The screen that carries the fillers: it counts what it is given.
struct Owner : Engine::Component, Velorin::ICloudFillable, Velorin::IAsyncFillable {
    // Both lists keep every delivery, so an answer given twice or to the wrong Fill would be seen.
    std::vector<std::string> data;
    std::vector<std::string> snapshots;
    void Fill(const std::string& d) override { data.push_back(d); }
    void Fill(const Platform::DataSnapshot& s) override { snapshots.push_back(s.GetRawJsonValue()); }
};

class FillerTest : public ::testing::Test {
protected:
    FillerTest() {
        cloud.functions = &functions;
        cloud.database = &database;
        world.SetService(&cloud);
        // The owner sits on the parent and the fillers on a child. They are given no pointer to
        // it, so they have to find it themselves. The tree stays inactive until all the fields are
        // set.
        Engine::GameObject* go = world.CreateObject("Screen", nullptr, false);
        owner = go->AddComponent<Owner>();
        Engine::GameObject* fillerGo = world.CreateObject("Filler", &go->transform());
        spinner = world.CreateObject("Spinner", &fillerGo->transform(), false);
        lost = world.CreateObject("NoConnection", &fillerGo->transform(), false)
                   ->AddComponent<Framework::Button>();
        refresh =
            world.CreateObject("Refresh", &fillerGo->transform(), false)->AddComponent<Framework::Button>();
        cloudFiller = fillerGo->AddComponent<Velorin::CloudFiller>();
        cloudFiller->functionName = "getRating";
        asyncFiller = fillerGo->AddComponent<Velorin::AsyncFiller>();
        cloudFiller->spinner = spinner;
        cloudFiller->noServerConnectionButton = lost;
        cloudFiller->refreshButton = refresh;
        // The second filler has a button of its own, so a test can tell which of the two failed.
        asyncLost = world.CreateObject("RowNoConnection", &fillerGo->transform(), false)
                        ->AddComponent<Framework::Button>();
        asyncFiller->noServerConnectionButton = asyncLost;
        go->SetActive(true);
    }
    ~FillerTest() override { world.ClearService(&cloud); }

    void Frames(int n) { world.Step(1.0 / 60, n); }
    void Seconds(double s) { Testing::StepSeconds(world, s, 1.0 / 60); }
    bool ShowsNoConnection() const {
        return lost->gameObject().activeSelf() && refresh->gameObject().activeSelf();
    }

    Engine::World world;
    Testing::HeldFunctions functions{world.mainThread()};
    Platform::EmbeddedDatabase database{world.mainThread()};
    Platform::CloudApp cloud;
    Owner* owner = nullptr;
    Engine::GameObject* spinner = nullptr;
    Framework::Button* lost = nullptr;
    Framework::Button* refresh = nullptr;
    Framework::Button* asyncLost = nullptr;
    Velorin::CloudFiller* cloudFiller = nullptr;
    Velorin::AsyncFiller* asyncFiller = nullptr;
};

TEST_F(FillerTest, TheAnswerWaitsUntilTheOwnerIsReady) {
    bool ready = false;
    cloudFiller->Init([&] { return ready; }, 0);
    // The values are raw JSON. Text adds the quotes a string needs, while "2" goes in as it is and
    // becomes the number 2 in the request.
    cloudFiller->GetValueAsync({{"country", Velorin::CloudFiller::Text("global")}, {"portion", "2"}});
    ASSERT_EQ(functions.held.size(), 1u);
    EXPECT_EQ(functions.held[0].name, "getRating");
    EXPECT_EQ(functions.held[0].data, R"({"country":"global","portion":2})");
    EXPECT_TRUE(spinner->activeSelf());
    functions.Answer(0, Answer<std::string>::Ok(R"({"a":1})"));
    Frames(10);
    EXPECT_TRUE(owner->data.empty()) << "held while the owner is not ready";
    EXPECT_TRUE(spinner->activeSelf());
    ready = true;
    Frames(1);
    EXPECT_EQ(owner->data, (std::vector<std::string>{R"({"a":1})"}));
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_FALSE(ShowsNoConnection());
}

TEST_F(FillerTest, ASecondRequestWithinTheDelayWaitsOutTheRestAndSaysSo) {
    Engine::LogCapture log;
    // An empty function in place of the readiness check means the answer is not held back. The 2
    // is the least number of seconds between two requests.
    cloudFiller->Init({}, 2);
    cloudFiller->GetValueAsync({});
    EXPECT_EQ(functions.held.size(), 1u) << "the first request is never delayed";
    Seconds(0.5);
    cloudFiller->GetValueAsync({});
    auto delays = log.TextsStartingWith("[CloudFiller \"getRating\"] Delay: ");
    ASSERT_EQ(delays.size(), 1u);
    double delay = std::stod(delays[0].substr(std::string("[CloudFiller \"getRating\"] Delay: ").size()));
    // 2 s less the 0.5 s already gone leaves 1.5. The tolerance covers one frame, 1/60 s or about
    // 0.017.
    EXPECT_NEAR(delay, 1.5, 0.02);
    // 1.4 s is still short of the 1.5 s wait, and the 0.2 s that follow pass it.
    Seconds(1.4);
    EXPECT_EQ(functions.held.size(), 1u);
    Seconds(0.2);
    EXPECT_EQ(functions.held.size(), 2u);
}

TEST_F(FillerTest, NoAnswerWithinFiveSecondsShowsNoConnectionAndALaterOneIsDropped) {
    Engine::LogCapture log;
    cloudFiller->Init({}, 0);
    cloudFiller->GetValueAsync({});
    // 4.9 s, then 5.1 s in all, so the limit of 5 s falls between the two checks.
    Seconds(4.9);
    EXPECT_FALSE(cloudFiller->noConnection);
    EXPECT_TRUE(spinner->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(cloudFiller->noConnection);
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_TRUE(ShowsNoConnection());
    EXPECT_TRUE(log.Contains("[CloudFiller \"getRating\"] No answer within 5 s"));
    functions.Answer(0, Answer<std::string>::Ok("{}"));  // at 6 s
    Seconds(1);
    EXPECT_TRUE(owner->data.empty());
    EXPECT_TRUE(ShowsNoConnection()) << "the button stays";
    EXPECT_FALSE(log.Contains("Succeeded"));

    // The refresh button asks again with the same arguments.
    cloudFiller->GetValueAsync({{"portion", "4"}});
    // Index 1 is the second call made. A fault shows the same buttons as a timeout, but at once.
    functions.Answer(1, Answer<std::string>::Fault("offline"));
    Frames(2);
    EXPECT_TRUE(log.Contains("[CloudFiller \"getRating\"] Failed : offline"));
    EXPECT_TRUE(ShowsNoConnection());
    // The button takes no arguments from the test: the filler has kept those of its last request
    // and sends them as a third call.
    refresh->Clicked.Invoke(refresh);
    ASSERT_EQ(functions.held.size(), 3u);
    EXPECT_EQ(functions.held[2].data, R"({"portion":4})");
    EXPECT_TRUE(spinner->activeSelf());
    EXPECT_FALSE(ShowsNoConnection());
    functions.Answer(2, Answer<std::string>::Ok("done"));
    Frames(2);
    EXPECT_EQ(owner->data, (std::vector<std::string>{"done"}));
}

TEST_F(FillerTest, AReplacedRequestsAnswerIsDroppedAndDoesNotStopTheNewOnesCheck) {
    cloudFiller->Init({}, 0);
    cloudFiller->GetValueAsync({{"portion", "0"}});
    cloudFiller->GetValueAsync({{"portion", "1"}});
    // The first request has been replaced, so its answer is not delivered. It must not end the
    // wait either, or the second request would never time out.
    functions.Answer(0, Answer<std::string>::Ok("old"));
    Frames(2);
    EXPECT_TRUE(owner->data.empty());
    Seconds(5.2);
    EXPECT_TRUE(ShowsNoConnection()) << "the request that replaced it still times out";
    functions.Answer(1, Answer<std::string>::Ok("new"));
    Frames(2);
    EXPECT_TRUE(owner->data.empty());
}

TEST_F(FillerTest, DisablingOrDestroyingTheFillerInFlightDiscardsItsAnswer) {
    cloudFiller->Init({}, 0);
    cloudFiller->GetValueAsync({});
    // Disabling the screen gives up the request in flight. Enabling it again does not revive it,
    // so the late answer has nowhere to go.
    owner->gameObject().SetActive(false);
    functions.Answer(0, Answer<std::string>::Ok("late"));
    Frames(2);
    owner->gameObject().SetActive(true);
    Frames(2);
    EXPECT_TRUE(owner->data.empty()) << "an answer for a screen that was closed and opened again";
    EXPECT_FALSE(cloudFiller->IsWaiting());

    cloudFiller->GetValueAsync({});
    // Here the filler itself is gone when the answer comes, so the answer must not reach it
    // through an old pointer.
    world.Destroy(&owner->gameObject());
    Frames(1);
    functions.Answer(1, Answer<std::string>::Ok("gone"));
    Frames(2);  // the answer finds nobody, and nothing breaks
    EXPECT_EQ(world.Find("Screen"), nullptr);
}

TEST_F(FillerTest, TheAsyncFillerReadsItsPathBelowTheRootOrFails) {
    Engine::LogCapture log;
    database.SetValue("players/p1", R"({"n":"Nova"})");
    // Gives the embedded database a frame to take in the write before it is read.
    Frames(1);
    asyncFiller->Init("players/p1", {}, 0);
    asyncFiller->GetValueAsync();
    Frames(3);
    EXPECT_EQ(owner->snapshots, (std::vector<std::string>{R"({"n":"Nova"})"}));
    EXPECT_TRUE(log.Contains("[AsyncFiller \"players/p1\"] Succeeded"));

    // An id from the server that cannot name a record is not read.
    asyncFiller->Init("players/a.b", {}, 0);
    // The dot makes the path unusable, so the request ends as a failure with its own button, and
    // the snapshot count below stays at 1.
    asyncFiller->GetValueAsync();
    Frames(3);
    EXPECT_TRUE(log.Contains("[AsyncFiller \"players/a.b\"] Failed : not a path"));
    EXPECT_TRUE(asyncLost->gameObject().activeSelf());
    EXPECT_EQ(owner->snapshots.size(), 1u);

    // Without cloud functions a call fails the same way, on the next frame.
    world.ClearService(&cloud);
    cloudFiller->Init({}, 0);
    cloudFiller->GetValueAsync({});
    Frames(2);
    EXPECT_TRUE(log.Contains("[CloudFiller \"getRating\"] Failed : there are no cloud functions"));
}

}  // namespace
