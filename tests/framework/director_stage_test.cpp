/*
 * Checks the director apart from its transitions: merging stage lists, pausing and slow motion,
 * finding objects by path, and the rule of one director per world. The time tests call the
 * director and then step frames, because they read the resulting time scale after a step. The path
 * tests use the fixture's small tree, in which the director and "Attach" are siblings under
 * "Main". A test that needs other attachment paths adds them before Start, since they are resolved
 * there.
 */
#include "director_fixture.h"

using Framework::Director;
using Stage = Framework::Director::Stage;
using namespace Testing;

// System goes from false to true through the other list, while Core stays true although the other
// list says false. Both keep their places, and Empty, being new, goes to the end. A null stage
// changes nothing.
TEST(StageTest, CombineOrsPresentFlagsAndAppendsNewOnesInOrder) {
    Stage s{{"System", false}, {"Core", true}};
    Stage other{{"Core", false}, {"System", true}, {"Empty", false}};
    s.Combine(&other);
    EXPECT_EQ(s.ToString(), "System: True, Core: True, Empty: False");
    s.Combine(nullptr);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(Stage{}.ToString(), "");
}

class DirectorTest : public DirectorFixture {};

TEST_F(DirectorTest, PauseRequestsAreCountedAndHoldTheTimeScaleAtZero) {
    Start();
    // A Play with no open request must leave the count at zero; a negative count would swallow the
    // next Stop.
    director->Play();
    EXPECT_EQ(director->pauseRequests, 0);
    director->Stop();
    // Two requests are open now, so the first Play below leaves one and only the second lets time
    // run again.
    director->Stop();
    world.Step(1.0 / 60);
    EXPECT_TRUE(director->InPause());
    EXPECT_EQ(world.time().timeScale, 0);
    director->Play();
    world.Step(1.0 / 60);
    EXPECT_EQ(world.time().timeScale, 0) << "one request is still open";
    director->Play();
    world.Step(1.0 / 60);
    EXPECT_FALSE(director->InPause());
    EXPECT_EQ(world.time().timeScale, 1);
}

TEST_F(DirectorTest, SlowMotionApproachesItsScaleBySmoothDampAndResumesAfterAPause) {
    Start();
    // A leftover velocity is planted here to show that the toggle clears it. The hand calculation
    // below starts from a velocity of 0 and would drift from the director's otherwise.
    director->timeScaleVelocity = 5;
    director->ToggleSlowMo(true, 0.3f);
    EXPECT_EQ(director->timeScaleVelocity, 0) << "a toggle resets the smoothing";
    // Follow the same steps by hand: the smoothing runs on the frame's scaled time.
    float expected = 1, velocity = 0;
    for (int i = 0; i < 30; ++i) {
        // Read before the step, which changes the scale for the following frame. The first frame
        // uses 1/60 s in full, and later ones shrink as time slows.
        float scaledDt = (1.0f / 60) * world.time().timeScale;
        world.Step(1.0 / 60);
        // The velocity is carried from frame to frame, so no step of the calculation can be left
        // out.
        expected = Engine::Mathf::SmoothDamp(expected, 0.3f, velocity, 0.3f, scaledDt);
        ASSERT_NEAR(director->timeScale, expected, 1e-5) << "frame " << i;
    }
    // After 30 frames, half a real second, the scale is still on its way: well below 1 but not yet
    // at 0.3.
    EXPECT_LT(director->timeScale, 0.6f);
    EXPECT_GT(director->timeScale, 0.3f);
    float before = director->timeScale;
    director->Stop();
    world.Step(1.0 / 60, 10);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_EQ(director->timeScale, before) << "the smoothed value waits during a pause";
    director->Play();
    world.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(world.time().timeScale, before);
    director->ToggleSlowMo(false, 1);
    // 240 frames are four real seconds, time enough to come back to within a thousandth of 1.
    world.Step(1.0 / 60, 240);
    EXPECT_NEAR(director->timeScale, 1.0f, 1e-3);
}

TEST_F(DirectorTest, TransformFindClimbsThenDescends) {
    Start();
    // ".." leads to "Main", from which "Attach" is found by name. An empty path stays at the
    // director itself, and a second ".." would have to climb above "Main", which has no parent.
    EXPECT_EQ(director->TransformFind("../Attach"), root->transform().Find("Attach"));
    EXPECT_EQ(director->TransformFind(""), &director->transform());
    EXPECT_EQ(director->TransformFind("../../Attach"), nullptr) << "no parent above the top";
    EXPECT_EQ(director->TransformFind("../Nothing"), nullptr);
    ASSERT_EQ(director->parentByName.count("Attach"), 1u);
}

TEST_F(DirectorTest, BadAttachmentPathAndASecondDirectorAreLogged) {
    // Has to be added before Start, which resolves the paths. The bad entry is logged and left out
    // of the map.
    director->parentsConfigs.push_back({"Lost", "../Missing"});
    Engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.ContainsError("[Director] No parent at path: \"../Missing\""));
    EXPECT_EQ(director->parentByName.count("Lost"), 0u);
    EXPECT_EQ(Director::Of(world), director);
    auto* second = world.CreateObject("Second")->AddComponent<Director>();
    EXPECT_TRUE(log.ContainsError("[Director] \xD0\x90ttempt to create another singleton instance. Instance already exists"));
    // The error does not keep the newcomer out: the second director takes over as the world's
    // instance.
    EXPECT_EQ(Director::Of(world), second);
}

TEST_F(DirectorTest, ADirectorOfAnotherWorldIsThatWorldsOwn) {
    Start();
    // This world gets no cloud service, so its director has no database root, while the fixture's
    // director keeps the one from its own world.
    Engine::World other;
    Engine::LogCapture log;
    auto* theirs = other.CreateObject("Director")->AddComponent<Director>();
    EXPECT_FALSE(log.ContainsError("singleton")) << "one director per world";
    EXPECT_EQ(Director::Of(world), director);
    EXPECT_EQ(Director::Of(other), theirs);
    EXPECT_TRUE(director->dbRoot) << "this world's cloud";
    EXPECT_FALSE(theirs->dbRoot) << "the other world has none installed";
}
