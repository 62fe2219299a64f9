// The UFO in a run: when it comes and comes back, what hurts it, its paralysis and shots, and what its
// destruction leaves.
#include <cfloat>

#include "core_fixture.h"
#include "engine/navigation/nav_agent.h"
#include "game/world/bullet.h"

namespace {

using namespace RunTest;
using Velorin::Core;

// Takes the core through a UFO's arrival, damage, paralysis and destruction in simulated time and
// records what its events report. SetUp adds the UFO and subscribes before Start, so the counters
// cover the run from its beginning. The tests bring the UFO in through the score, then call the
// core's Ufo_ handlers or set its task's health directly instead of staging collisions, and let a
// few frames pass so that the core can react.
class UfoCycleTest : public CoreFixture {
protected:
    void SetUp() override {
        AddUfo();
        core->initialSpeed = 0;
        core->UfoAppeared.Subscribe([this](Velorin::Ufo*) { ++appeared; });
        core->UfoDisappeared.Subscribe([this](Velorin::Ufo*) { ++disappeared; });
        core->UfoHealthChanged.Subscribe([this](float p, float c, float m) { health.push_back({p, c, m}); });
        Start();
    }
    // The score that brings the UFO, and the frames of its arrival.
    void BringUfo() {
        Task().score = 5;
        Frames(4);
        ASSERT_TRUE(ufo->gameObject().activeInHierarchy());
    }
    int appeared = 0, disappeared = 0;
    std::vector<std::array<float, 3>> health;
};

TEST_F(UfoCycleTest, TheUfoComesOnceTheScoreAllowsAndAgainAfterItsPause) {
    Seconds(1);
    EXPECT_FALSE(ufo->gameObject().activeInHierarchy());
    EXPECT_EQ(appeared, 0);
    BringUfo();
    EXPECT_EQ(appeared, 1);
    ASSERT_TRUE(core->ufoTask);
    EXPECT_FLOAT_EQ(core->ufoTask->health, 50);
    EXPECT_GT(Engine::Vector3::Distance(ufo->transform().position(), RocketAt()), 30) << "on the far side";

    core->Ufo_Crashed();
    Frames(2);
    EXPECT_EQ(disappeared, 1);
    EXPECT_FALSE(ufo->gameObject().activeInHierarchy());
    // With the two frames above, 4.8 seconds still fall short of the five-second pause. The next
    // 0.4 bring the total past 5.2, so the return is pinned between the two checks.
    Seconds(4.8);
    EXPECT_EQ(appeared, 1) << "five seconds between a destruction and the next UFO";
    Seconds(0.4);
    EXPECT_EQ(appeared, 2);
    EXPECT_FLOAT_EQ(core->ufoTask->health, 50);
}

TEST_F(UfoCycleTest, WhatHurtsTheUfoAndByHowMuch) {
    BringUfo();
    Velorin::AsteroidParticle* asteroid = world.CreateObject("Asteroid")->AddComponent<Velorin::AsteroidParticle>();
    asteroid->SetSize(0.9f);
    core->Ufo_AsteroidCollided(asteroid, {});  // 20 · 0.5
    core->Ufo_RocketBullet(nullptr);          // 10
    core->Ufo_Shield();                       // 30, which leaves none
    core->Ufo_Shield();
    // Each entry is the health before, the health after and the maximum: 50 − 10 = 40, 40 − 10 =
    // 30, 30 − 30 = 0. The second shield hit is still reported, but health stays at 0 instead of
    // going to −30.
    EXPECT_EQ(health, (std::vector<std::array<float, 3>>{{50, 40, 50}, {40, 30, 50}, {30, 0, 50}, {0, 0, 50}}));
    Frames(2);
    // The extra hit on a UFO with no health left must not count as a second destruction.
    EXPECT_EQ(disappeared, 1);
}

TEST_F(UfoCycleTest, AParalysedUfoStandsStillAndHoldsItsFire) {
    BringUfo();
    core->Ufo_LightningCollided(nullptr, {});
    EXPECT_EQ(core->ufoParalysationCount, 1);
    EXPECT_FLOAT_EQ(ufoAgent->speed(), 0);
    // The same shot is asked for again once the paralysis has ended. Only then may it take a
    // bullet from the pool.
    core->Ufo_Shoot({1, 0, 0});
    EXPECT_EQ(Busy("UfoBullet"), 0);
    Seconds(2.2);
    EXPECT_EQ(core->ufoParalysationCount, 0);
    EXPECT_FLOAT_EQ(ufoAgent->speed(), 6) << "the balance's speed is back";
    core->Ufo_Shoot({1, 0, 0});
    ASSERT_EQ(Busy("UfoBullet"), 1);
    EXPECT_EQ(taken.back(), "UfoBullet");
    const Engine::Vector3 from = pool->familyByName.at("UfoBullet").list[0]->go->transform().position();
    Frames(5);
    const Engine::Vector3 to = pool->familyByName.at("UfoBullet").list[0]->go->transform().position();
    EXPECT_GT(to.x - from.x, 0.9f) << "it flies the way the UFO fired";
}

TEST_F(UfoCycleTest, ADestroyedUfoGivesGemsWhenSeenAndASyringeWhenTheRocketIsHurt) {
    Seconds(2);  // the camera is back from the map
    struct Case {
        const char* name;
        bool hurt, seen, rammed;
        int gems;
        bool syringe;
    } cases[] = {{"seen, whole rocket", false, true, false, 5, false},
                 {"seen, hurt rocket", true, true, false, 5, true},
                 {"unseen, hurt rocket", true, false, false, 0, true},
                 {"rammed", true, true, true, 0, false}};
    int syringes = 0;
    core->SyringeBunchGot.Subscribe([&](Framework::Poolable*) { ++syringes; });
    for (const Case& c : cases) {
        // The cases share one core and one pool. Without a restart and ReturnAll, a syringe left
        // by one case would still be busy in the next.
        core->Restart(false);
        Frames(3);
        core->initialSpeed = 0;
        pool->ReturnAll();
        if (c.hurt) core->DecHealth(10);
        // The rammed row is also hurt and seen, yet expects neither gems nor a syringe: ramming
        // overrides both rewards.
        rocket->GetSkin()->collidedWithUfo = c.rammed;
        BringUfo();
        // The move has to follow BringUfo, because the arrival puts the UFO at a place of its own.
        // Three units from the rocket is in view, sixty is out of it.
        ufoAgent->Warp(RocketAt().xy() + Engine::Vector2(c.seen ? 3 : 60, 0));
        Frames(2);
        const int64_t gems = player->GetData()->gems;
        syringes = 0;
        // No handler is called here. The frames that follow must notice the zero health by
        // themselves.
        core->ufoTask->health = 0;
        Frames(2);
        EXPECT_EQ(player->GetData()->gems - gems, c.gems) << c.name;
        EXPECT_EQ(syringes, c.syringe ? 1 : 0) << c.name;
        EXPECT_EQ(Busy("SyringeBunch"), c.syringe ? 1 : 0) << c.name;
    }
}

}  // namespace
