// The tutorial hand's tap: the animation's event throws the tap's sparkles afresh each time.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/world.h"
#include "game/screens/hand.h"

namespace {

// The object is created inactive and turned on once the animator, the Hand and the particle system
// are wired together. The clip loops every second and names HandTapEffect at 0.4 s, so with time
// counted from Play the taps fall at 0.4 s, 1.4 s and so on.
struct HandTest : ::testing::Test {
    HandTest() {
        Engine::GameObject* go = world.CreateObject("Hand", nullptr, false);
        auto clip = std::make_shared<Engine::AnimationClip>();
        clip->name = "Play";
        clip->length = 1;
        clip->loop = true;
        Engine::AnimationEvent tap;
        tap.time = 0.4f;
        tap.functionName = "HandTapEffect";
        clip->events.push_back(tap);
        animator = go->AddComponent<Engine::Animator>();
        animator->AddState("Play", clip);
        hand = go->AddComponent<Velorin::Hand>();
        ps = world.CreateObject("Tap", &go->transform())->AddComponent<Engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->duration = 0.1f;
        ps->rateOverTime = 100;
        ps->startLifetime = 0.5f;
        hand->handTapPs = ps;
        go->SetActive(true);
    }
    // Adding 0.5 before the cast rounds to the nearest step: 0.3 / 0.05 may land just under 6, and
    // plain truncation would then run 5 steps.
    void Seconds(float s) { world.Step(0.05, static_cast<int>(s / 0.05f + 0.5f)); }
    Engine::World world;
    Engine::Animator* animator = nullptr;
    Velorin::Hand* hand = nullptr;
    Engine::ParticleSystem* ps = nullptr;
};

TEST_F(HandTest, EachTapOfTheAnimationThrowsFreshSparkles) {
    animator->Play("Play");
    Seconds(0.3f);
    EXPECT_FALSE(ps->isPlaying()) << "before the finger is down";
    Seconds(0.2f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    // This brings the clock to 1.3 s. The first tap emits from 0.4 s to about 0.5 s and its
    // particles live 0.5 s, so they are gone by about 1.0 s, well before the tap at 1.4 s.
    Seconds(0.8f);
    EXPECT_EQ(ps->particleCount(), 0) << "the first tap's sparkles are gone before the next";
    Seconds(0.3f);
    EXPECT_GT(ps->particleCount(), 0) << "the second tap, a loop later";
}

TEST_F(HandTest, ATapClearsTheLastSparklesAndStartsAgain) {
    hand->HandTapEffect();
    // At 0.2 s the 0.1 s of emission is over but no particle has reached its 0.5 s lifetime, so
    // the count is the whole puff, about 100 * 0.1 = 10.
    Seconds(0.2f);
    const int first = ps->particleCount();
    ASSERT_GT(first, 0);
    EXPECT_FALSE(ps->isEmitting()) << "a tap is a short puff";
    hand->HandTapEffect();
    EXPECT_EQ(ps->particleCount(), 0) << "cleared";
    EXPECT_TRUE(ps->isEmitting()) << "and emitting again";
    Seconds(0.2f);
    EXPECT_NEAR(ps->particleCount(), first, 1);
}

}  // namespace
