/*
 * Checks the data requests that scenes make during a transition, and the director's connection
 * watchdog. The embedded database is filled before the start, a transition then sends the requests
 * of the active scenes, and the answers are read back through the director while the recorders
 * show which objects were told. Failures are injected by path. The watchdog test steps
 * quarter-second frames with the time scale at zero, so that only real time can move it.
 */
#include "director_fixture.h"

using Framework::Director;
using Stage = Framework::Director::Stage;
using namespace Testing;

namespace {

class RequestsTest : public DirectorFixture {
protected:
    void SetUp() override {
        AddTemplate("A", "a1");
        AddTemplate("B", "b1");
        // Both scenes name a request "config" but read different paths, so the level tells whose
        // answer was stored: 3 belongs to A and 9 to B. Nothing is stored under "nothing/here",
        // which gives a completed request without a value.
        director->scenesConfigs = {
            {"A", "A", {{"a1", "", "Self", false}}, {{"config", "settings/main"}, {"missing", "nothing/here"}}},
            {"B", "B", {{"b1", "", "Self", false}}, {{"config", "settings/other"}}},
        };
        database.SetValue("settings/main", R"({"level":3})");
        database.SetValue("settings/other", R"({"level":9})");
        // Comes last, after the templates, configurations and data are in place.
        Start();
    }
    // Keeps the entries that begin with the hook's name; the request name and the state mark stay
    // in the text, as in "OnStageRequestCompleted config -".
    std::vector<std::string> RequestHooks(const std::string& who) {
        std::vector<std::string> out;
        for (auto& h : HooksOf(who))
            if (h.rfind("OnStageRequestCompleted", 0) == 0) out.push_back(h);
        return out;
    }
};

TEST_F(RequestsTest, ActiveScenesRunTheirRequestsAndEveryLoadableHearsThem) {
    Engine::LogCapture log;
    director->ScenesTransition(std::nullopt, Stage{{"A", true}, {"B", false}}, std::nullopt);
    RunTransition();
    // Inactive B's request did not run, but b1 heard A's requests.
    EXPECT_EQ(RequestHooks("a1"),
              (std::vector<std::string>{"OnStageRequestCompleted config -", "OnStageRequestCompleted missing -"}));
    // Compares with a1's list, so b1 must hear the same requests in the same order although its
    // own scene is inactive.
    EXPECT_EQ(RequestHooks("b1"), RequestHooks("a1"));
    ASSERT_NE(director->GetData("config"), nullptr);
    EXPECT_EQ(director->GetData("config")->Child("level").AsNumber(), 3);
    EXPECT_FALSE(director->GetData("missing")->Exists()) << "an empty answer is still an answer";
    EXPECT_EQ(director->FindScene("B")->dataSnapshotByRequestName.size(), 0u);
    EXPECT_TRUE(log.Contains("[Director] Request completed: \"config\""));
    EXPECT_EQ(director->GetData("nope"), nullptr);
    EXPECT_EQ(director->GetKey("config"), nullptr);
    EXPECT_FALSE(director->GetDetectedAlpha2CountryCode());

    // Both scenes active: each stores its own answer; GetData answers from the scene loaded first.
    director->ScenesTransition(std::nullopt, std::nullopt, Stage{{"B", true}});
    RunTransition();
    // A keeps its 3 under the same name, so the answers are held per scene and do not overwrite
    // each other.
    EXPECT_EQ(director->FindScene("B")->dataSnapshotByRequestName.at("config").Child("level").AsNumber(), 9);
    EXPECT_EQ(director->GetData("config")->Child("level").AsNumber(), 3);
}

TEST_F(RequestsTest, AFailedRequestIsLoggedAndTheStageStillGetsSet) {
    director->ScenesTransition(std::nullopt, Stage{{"A", true}}, std::nullopt);
    RunTransition();
    // The stored value changes to 4 before the paths fail. Reading 3 at the end then proves that
    // the old answer was kept, not that the same value was fetched again.
    database.SetValue("settings/main", R"({"level":4})");
    database.FailPaths("settings", Platform::TaskStatus::Faulted);
    database.FailPaths("nothing", Platform::TaskStatus::Canceled);
    // Drops the hooks of the first, successful load; the check for no completed requests below
    // covers the second transition alone.
    heard.clear();
    Engine::LogCapture log;
    // A is already loaded, and naming it as active in the fast stage sends its requests again.
    director->ScenesTransition(std::nullopt, std::nullopt, Stage{{"A", true}});
    RunTransition();
    EXPECT_TRUE(log.ContainsError("[Director] Data \"config\" is faulted"));
    EXPECT_TRUE(log.ContainsError("[Director] Data \"missing\" is canceled"));
    EXPECT_TRUE(log.Contains("[Director] Stage set"));
    EXPECT_TRUE(RequestHooks("a1").empty());
    EXPECT_EQ(director->GetData("config")->Child("level").AsNumber(), 3) << "the earlier answer stays";
}

TEST_F(RequestsTest, AStageWithoutRequestsPassesStraightToDataLoaded) {
    director->scenesConfigs[0].requestsConfigs.clear();
    director->ScenesTransition(std::nullopt, Stage{{"A", true}}, std::nullopt);
    RunTransition();
    // Indexes 0 to 2 are the hooks of loading: initiated, prefabs instantiated and dependencies
    // injected. Index 3 would be a completed request if one had been sent.
    EXPECT_EQ(HooksOf("a1")[3], "OnStageDataLoaded -");
}

TEST_F(RequestsTest, TheWatchdogFailsAfterFiveRealSecondsUnlessStopped) {
    int failed = 0, restored = 0;
    director->ConnectionFailed.Subscribe([&] { ++failed; });
    director->ConnectionRestored.Subscribe([&] { ++restored; });
    director->StartConnectionCheck();
    world.time().timeScale = 0;
    // 16 steps of 0.25 s make 4 s, short of the limit. The stop raises the restored event, and the
    // 12 steps after it bring the total to 7 s, so a watchdog that was still running would have
    // failed.
    world.Step(0.25, 16);
    director->StopConnectionCheck();
    world.Step(0.25, 12);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(restored, 1);
    director->StartConnectionCheck();
    // 19 steps make 4.75 s and two more make 5.25 s, which brackets the five-second limit. The
    // count starts afresh with this second start.
    world.Step(0.25, 19);
    EXPECT_EQ(failed, 0);
    world.Step(0.25, 2);
    EXPECT_EQ(failed, 1);
    // Ten more seconds would be enough for two further failures if the watchdog restarted itself.
    world.Step(0.25, 40);
    EXPECT_EQ(failed, 1) << "once";

    // A transition under way lets the watchdog run on.
    director->StartConnectionCheck();
    director->ScenesTransition(std::nullopt, Stage{{"A", true}}, std::nullopt);
    // 21 steps make 5.25 s, so the failure count goes from 1 to 2 while the transition is under
    // way.
    world.Step(0.25, 21);
    EXPECT_EQ(failed, 2);
}

}  // namespace
