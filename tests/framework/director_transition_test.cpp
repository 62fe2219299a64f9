/*
 * Checks whole scene transitions: loading, unloading, fast stage changes and their completion
 * callbacks. Each test sets the scene configurations, starts the fixture, requests a transition
 * and steps frames until the director and curtain are done. Results are read from three places:
 * the hooks the recorders heard, the objects the director can find, and the captured log. A second
 * request in one test usually builds on the scenes that the first one left loaded, so the order of
 * the requests matters.
 */
#include "director_fixture.h"

using Framework::Director;
using Stage = Framework::Director::Stage;
using namespace Testing;

namespace {

class TransitionTest : public DirectorFixture {
protected:
    // Covers the three ways to choose a parent: "Self" puts a1 under the director, the quoted
    // "Attach" puts a2 under the named attachment point, and "None" leaves b1 without a parent. a1
    // also has a child with its own recorder.
    void Configure() {
        AddTemplate("A", "a1", true);
        AddTemplate("A", "a2");
        AddTemplate("B", "b1");
        Director::SceneConfig a{"A", "A", {{"a1", "", "Self", false}, {"a2", "", "\"Attach\"", true}}, {}};
        Director::SceneConfig b{"B", "B", {{"b1", "", "None", false}}, {}};
        director->scenesConfigs = {a, b};
    }
};

TEST_F(TransitionTest, HookOrderOverAStageWithAnInactiveScene) {
    Configure();
    Start();
    Engine::LogCapture log;
    director->ScenesTransition(std::nullopt, Stage{{"A", true}, {"B", false}}, std::nullopt);
    RunTransition();
    // The marks show when activation happens: the loading hooks and the loaded data are heard
    // while the object is still inactive, then Awake comes with the activation, before the two
    // stage hooks.
    std::vector<std::string> active = {"OnInitiated -", "OnStagePrefabsInstantiated -", "InjectDependencies -",
                                       "OnStageDataLoaded -", "Awake +", "OnEnabledInStage +", "OnStageSet +"};
    EXPECT_EQ(HooksOf("a1"), active);
    EXPECT_EQ(HooksOf("a1.child"), active) << "loadables below the instance are visited too";
    // An object of an inactive scene hears the three loading hooks and nothing of the stage, not
    // even Awake.
    EXPECT_EQ(HooksOf("b1"),
              (std::vector<std::string>{"OnInitiated -", "OnStagePrefabsInstantiated -", "InjectDependencies -"}));
    // Visiting order: stage order, then instance order, then depth first.
    std::vector<std::string> injected;
    // All recorders write to one list, so its order is the visiting order across objects, not just
    // within one.
    for (auto& h : heard)
        if (h.hook == "InjectDependencies") injected.push_back(h.who);
    EXPECT_EQ(injected, (std::vector<std::string>{"a1", "a1.child", "a2", "b1"}));
    EXPECT_EQ(director->Get("a1")->transform().parent(), &director->transform());
    EXPECT_EQ(director->Get("a2")->transform().parent()->gameObject().name(), "Attach");
    EXPECT_EQ(director->Get("b1")->transform().parent(), nullptr);

    auto lines = log.TextsStartingWith("[Director] ");
    // The whole list is compared, so an extra, missing or moved director message fails the test.
    // All prefabs are loaded before the first is instantiated, and each shared hook is logged
    // once, not once per object. The curtain's own messages have another prefix and are left out.
    std::vector<std::string> expected = {
        "[Director] Scenes transition. unload: , load: A: True, B: False, fast: ",
        "[Director] LoadScenes: A: True, B: False",
        "[Director] Prefab loaded: \"a1\"",
        "[Director] Prefab loaded: \"a2\"",
        "[Director] Prefab loaded: \"b1\"",
        "[Director] Prefab instantiated: \"a1\"",
        "[Director] Prefab instantiated: \"a2\"",
        "[Director] Prefab instantiated: \"b1\"",
        "[Director] (CommonLoadableEvent): PrefabsInstantiated",
        "[Director] (CommonLoadableEvent): InjectDependencies",
        "[Director] Scenes loaded",
        "[Director] SetStage: A: True, B: False",
        "[Director] (CommonLoadableEvent): DataLoaded",
        "[Director] (CommonLoadableEvent): StageSet",
        "[Director] Stage set",
        "[Director] Scenes transition completed",
    };
    EXPECT_EQ(lines, expected);

    // A later fast stage activates the inactive scene: only its changed objects hear the enable.
    heard.clear();
    director->ScenesTransition(std::nullopt, std::nullopt, Stage{{"B", true}});
    RunTransition();
    EXPECT_TRUE(HooksOf("a1").empty());
    // The loading hooks do not repeat, because the scene was loaded before. Awake appears only
    // now, since the object has not been active until this stage.
    EXPECT_EQ(HooksOf("b1"),
              (std::vector<std::string>{"OnStageDataLoaded -", "Awake +", "OnEnabledInStage +", "OnStageSet +"}));
    heard.clear();
    director->ScenesTransition(std::nullopt, std::nullopt, Stage{{"A", false}, {"B", true}});
    RunTransition();
    // The mark is a minus because the object is already switched off when it hears of it. Its
    // scene is inactive in this stage, so neither the data hook nor the stage hook follows.
    EXPECT_EQ(HooksOf("a1"), (std::vector<std::string>{"OnDisabledInStage -"}));
    EXPECT_EQ(HooksOf("a1.child"), (std::vector<std::string>{"OnDisabledInStage -"}));
    // b1 was active before and stays so: it hears the data and stage hooks again, but no enable.
    EXPECT_EQ(HooksOf("b1"), (std::vector<std::string>{"OnStageDataLoaded +", "OnStageSet +"}));
}

TEST_F(TransitionTest, ASceneInTheLoadAndTheFastStageIsActiveIfEitherSaysSo) {
    Configure();
    Start();
    // The load stage says false and the fast stage true; the two are combined with or, so a1 ends
    // up active.
    director->ScenesTransition(std::nullopt, Stage{{"A", false}}, Stage{{"A", true}});
    RunTransition();
    EXPECT_TRUE(director->Get("a1")->activeSelf());
}

TEST_F(TransitionTest, ASecondTransitionIsRejectedAndOneFromOnCompletedIsAccepted) {
    Configure();
    Start();
    Engine::LogCapture log;
    int completed = 0, rejectedCompleted = 0;
    // The callback requests another transition from inside the first one's completion. That one
    // must be accepted, and it switches a1 off, which the last check uses as proof that it ran.
    director->ScenesTransition(std::nullopt, Stage{{"A", true}}, std::nullopt, false, std::nullopt, true, [&] {
        ++completed;
        director->ScenesTransition(std::nullopt, std::nullopt, Stage{{"A", false}}, false, std::nullopt, true,
                                   [&] { ++completed; });
    });
    // No frame has been stepped since the first request, so that transition is still under way.
    // This one is refused outright: it is not queued, B is not loaded and its callback is not
    // called.
    director->ScenesTransition(std::nullopt, Stage{{"B", true}}, std::nullopt, false, std::nullopt, true,
                               [&] { ++rejectedCompleted; });
    EXPECT_TRUE(log.ContainsError(
        "[Director] Try execute new scenes transition while previous scenes transition is still in progress"));
    // Called twice so that the transition started from the callback gets its frames even if the
    // first call returns between the two. With nothing left to do, a call ends after one frame.
    RunTransition();
    RunTransition();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(rejectedCompleted, 0);
    EXPECT_EQ(director->FindScene("B"), nullptr);
    EXPECT_FALSE(director->Get("a1")->activeSelf()) << "the transition started from onCompleted ran";
}

TEST_F(TransitionTest, AnEmptyTransitionOnlyOpensAndClosesTheCurtain) {
    Start();
    Engine::LogCapture log;
    bool done = false;
    director->ScenesTransition(std::nullopt, std::nullopt, std::nullopt, false, std::nullopt, true,
                               [&] { done = true; });
    RunTransition();
    EXPECT_TRUE(done);
    // Only the opening and closing lines appear: with no scenes named, there are no load, unload
    // or stage messages between them.
    EXPECT_EQ(log.TextsStartingWith("[Director] "),
              (std::vector<std::string>{"[Director] Scenes transition. unload: , load: , fast: ",
                                        "[Director] Scenes transition completed"}));
    EXPECT_TRUE(log.Contains("[Curtain] Opened"));
    EXPECT_TRUE(log.Contains("[Curtain] Closed"));
}

TEST_F(TransitionTest, TapToContinueWaitsForThePlayButtonAndInProgressIsAlreadyOff) {
    Configure();
    Start();
    bool done = false;
    director->ScenesTransition(std::nullopt, Stage{{"A", true}}, std::nullopt, false, std::nullopt, true,
                               [&] { done = true; }, true);
    // Steps by hand, because RunTransition would press the button itself. The loop ends after 300
    // frames, five seconds, and the assertion then reports a button that did not appear.
    for (int i = 0; i < 300 && !PlayButtonShown(); ++i) world.Step(1.0 / 60);
    ASSERT_TRUE(PlayButtonShown());
    EXPECT_FALSE(director->inProgress);
    // Half a second without a tap must change nothing; after the click, one frame is enough to
    // complete.
    world.Step(1.0 / 60, 30);
    EXPECT_FALSE(done) << "waits for the tap";
    curtain->OnPlayButtonClick();
    world.Step(1.0 / 60);
    EXPECT_TRUE(done);
}

TEST_F(TransitionTest, UnloadDestroysTheObjectsAtTheEndOfTheFrameAndDropsTheScene) {
    Configure();
    Start();
    director->ScenesTransition(std::nullopt, Stage{{"A", true}, {"B", true}}, std::nullopt);
    RunTransition();
    // A handle turns false once its object is destroyed. A plain pointer could not be tested after
    // the unload.
    Engine::Handle<Engine::GameObject> a1(director->Get("a1"));
    Engine::LogCapture log;
    // "Nope" is not a loaded scene. It is reported as an error, and A is still unloaded while B
    // stays.
    director->ScenesTransition(std::vector<std::string>{"A", "Nope"}, std::nullopt, std::nullopt);
    RunTransition();
    EXPECT_FALSE(a1);
    EXPECT_EQ(director->FindScene("A"), nullptr);
    EXPECT_NE(director->Get("b1"), nullptr);
    EXPECT_TRUE(log.ContainsError("[Director] No such scenes: Nope"));
    // Checks that each message was logged, not the order in which they came.
    for (const char* line : {"[Director] UnloadScenes: A, Nope", "[Director] Scenes destroyed",
                             "[Director] Unused resources unloaded", "[Director] Scenes unloaded"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(TransitionTest, BadConfigurationIsLoggedAndTheRestLoads) {
    // Only a1 gets a template. The ghost's load fails at a path put together from the director's
    // path, the scene, the entry's subfolder and the name: "Prefabs/A/Sub/ghost".
    AddTemplate("A", "a1");
    Director::SceneConfig a{"A",
                            "A",
                            {{"a1", "", "\"Nowhere\"", false}, {"ghost", "Sub", "Self", false}},
                            {}};
    director->scenesConfigs = {a};
    Start();
    Engine::LogCapture log;
    director->ScenesTransition(std::nullopt, Stage{{"A", true}, {"Unknown", true}}, std::nullopt);
    RunTransition();
    EXPECT_TRUE(log.ContainsError("[Director] No such scenes: Unknown"));
    EXPECT_TRUE(log.ContainsError("[Director] Cannot load prefab: \"ghost\", path: \"Prefabs/A/Sub/ghost\""));
    // The fixture configures a single attachment point, "Attach", so the name "Nowhere" cannot be
    // resolved. The instance is kept without a parent and is still activated.
    EXPECT_TRUE(log.ContainsError("[Director] No such parent: \"Nowhere\""));
    ASSERT_NE(director->Get("a1"), nullptr);
    EXPECT_EQ(director->Get("a1")->transform().parent(), nullptr) << "left unparented";
    EXPECT_TRUE(director->Get("a1")->activeSelf());
    EXPECT_EQ(director->Get("ghost"), nullptr);

    // Cleared so that the message checked below can only come from the repeated load.
    log.Clear();
    director->ScenesTransition(std::nullopt, Stage{{"A", true}}, std::nullopt);
    RunTransition();
    EXPECT_TRUE(log.ContainsError("[Director] Scenes already loaded: A"));
}

TEST_F(TransitionTest, GetAnswersFromTheSceneLoadedFirst) {
    AddTemplate("A", "same");
    // Registered without a set-up function, so B's instance carries no recorder. That is how the
    // test tells it from A's instance of the same name.
    world.resources().Register("Prefabs/B/same", Engine::Template{"same", false, {}});
    // A stands first in the configuration but B is loaded first, so the result shows that load
    // order decides, not configuration order.
    director->scenesConfigs = {{"A", "A", {{"same", "", "Self", false}}, {}},
                               {"B", "B", {{"same", "", "Self", false}}, {}}};
    Start();
    director->ScenesTransition(std::nullopt, Stage{{"B", true}}, std::nullopt);
    RunTransition();
    director->ScenesTransition(std::nullopt, Stage{{"A", true}}, std::nullopt);
    RunTransition();
    ASSERT_NE(director->Get("same"), nullptr);
    EXPECT_EQ(director->Get<Recorder>("same"), nullptr) << "B was loaded first and its instance has no recorder";
    EXPECT_EQ(director->Get("nothing"), nullptr);
}

}  // namespace
