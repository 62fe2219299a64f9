/*
 * Checks an Animator by playing one-second clips on a small object tree and reading back what they
 * pose: the alpha of the root's CanvasGroup, and the place, scale and angle of its child. SetUp
 * registers the same curves under two states, one that holds its end and one that loops, and
 * collects the names of raised events in a list. The tests then play a state, step the world and
 * compare pose, normalized time and events.
 */
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"

using namespace Engine;

namespace {

AnimationEvent Event(float time, const char* name) {
    AnimationEvent e;
    e.time = time;
    e.functionName = name;
    return e;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        go = world.CreateObject("Popup");
        group = go->AddComponent<CanvasGroup>();
        child = world.CreateObject("Form", &go->transform());
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "Play";
        clip->length = 1;
        AnimationTrack self;
        self.alpha = AnimationCurve::Linear(0, 0, 1, 1);
        AnimationTrack form;
        form.path = "Form";
        form.positionY = AnimationCurve::Linear(0, -100, 1, 0);
        form.scaleX = AnimationCurve::Linear(0, 0.5f, 1, 1);
        form.angle = AnimationCurve::Linear(0, 90, 1, 0);
        clip->tracks = {self, form};
        clip->events = {Event(0, "Begin"), Event(0.5f, "Half"), Event(1, "End")};
        // Copied once the tracks and events are filled in, so both clips start out alike; as an
        // object of its own, its events can be replaced later without touching the clip behind
        // "Play".
        loop = std::make_shared<AnimationClip>(*clip);
        loop->name = "Loop";
        loop->loop = true;
        animator = go->AddComponent<Animator>();
        animator->AddState("Play", clip);
        animator->AddState("Loop", loop);
        animator->EventRaised.Subscribe([this](const AnimationEvent& e) { fired.push_back(e.functionName); });
    }
    // Every duration the tests pass is a whole multiple of 0.05, so none of them rests on how a
    // remainder would be stepped.
    void Seconds(double s) { Testing::StepSeconds(world, s, 0.05); }

    World world;
    GameObject* go = nullptr;
    GameObject* child = nullptr;
    CanvasGroup* group = nullptr;
    Animator* animator = nullptr;
    std::shared_ptr<AnimationClip> loop;
    std::vector<std::string> fired;
};

TEST_F(AnimatorTest, PlayPosesAndAdvancesNormalizedTime) {
    world.Step(0.05);
    animator->Play("Play");
    // Play poses at once: the values of time 0 are there before another step runs.
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(child->transform().localPosition().y, -100);
    Seconds(0.25);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-4);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4);
    // A quarter of the way: y = -100 + 0.25 * 100 = -75, scale = 0.5 + 0.25 * 0.5 = 0.625, angle =
    // 90 - 0.25 * 90 = 67.5.
    EXPECT_NEAR(child->transform().localPosition().y, -75, 1e-3);
    EXPECT_NEAR(child->transform().localScale().x, 0.625f, 1e-4);
    EXPECT_NEAR(child->transform().localAngle(), 67.5f, 1e-3);
    Seconds(1);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.25f, 1e-4) << "keeps counting";
    EXPECT_FLOAT_EQ(group->alpha, 1) << "a clip that does not loop holds its end";
}

TEST_F(AnimatorTest, SpeedZeroFreezesAndHalfSpeedSlows) {
    animator->Play("Play");
    Seconds(0.2);
    animator->speed = 0;
    Seconds(1);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-4);
    EXPECT_NEAR(group->alpha, 0.2f, 1e-4);
    animator->speed = 0.5f;
    // 0.4 s at half speed adds 0.2 to the 0.2 where the clip was frozen.
    Seconds(0.4);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4);
}

TEST_F(AnimatorTest, EventsFireOnceEachInOrderAndEveryLoop) {
    animator->Play("Play");
    // Stops short of the event at 0.5, while the one at time 0 has already fired.
    Seconds(0.45);
    EXPECT_EQ(fired, (std::vector<std::string>{"Begin"}));
    Seconds(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"Begin", "Half", "End"}));
    fired.clear();
    loop->events = {Event(0.5f, "Half")};
    animator->Play("Loop", 0.75f);
    // From 0.75 to 2.75 the half mark is passed at 1.5 and 2.5, hence two events; the first one,
    // at 0.5, lies before the start. The pose takes the fraction of 2.75, which is 0.75.
    Seconds(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"Half", "Half"}));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 2.75f, 1e-4);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-4) << "the loop wrapped";
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndChangesNothing) {
    animator->Play("Play");
    LogCapture log;
    animator->Play("Missing");
    EXPECT_TRUE(log.Contains("[Animator] No state \"Missing\""));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Play");
}

}  // namespace
