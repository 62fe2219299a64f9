// The bullet ulta: the cannon range's aiming, its marks, and the shooting routine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "framework/pool.h"
#include "game/run/cannon_range.h"
#include "game/screens/aim.h"
#include "game/world/bullet.h"
#include "tests/world/ulta_fixture.h"

using namespace Velorin;
using namespace UltaTest;
using Engine::PhysicsLayer;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Records each bullet taken from the pool, so the tests can check the time, the order and the
// starting point of shots without asking the shooting routine. Targets are plain objects on a
// physics layer, placed relative to a rocket that heads up.
class UltaCannonTest : public UltaFixture {
protected:
    UltaCannonTest() {
        // The pool reports all that is taken from it, so the cast picks out the bullets. The
        // starting point is left open here and filled in by Run.
        pool->Got += [this](Framework::Poolable* p) {
            if (auto* b = dynamic_cast<Bullet*>(p)) shots.push_back({b, world.time().time, {}, false});
        };
    }
    // The bullet is held by a handle because it may be gone before it is sampled. The sampled flag
    // keeps later frames from overwriting the start with a point along the flight.
    struct Shot {
        Engine::Handle<Bullet> bullet;
        double time;
        Vector3 from;
        bool sampled;
    };
    // Frames, noting where each new bullet starts (a bullet first moves in the frame after it is fired).
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame; plain truncation could lose a frame when
        // the quotient falls just under a whole number.
        for (int i = static_cast<int>(seconds / kFrame + 0.5); i > 0; --i) {
            Frames();
            for (Shot& s : shots)
                if (!s.sampled && s.bullet) {
                    s.from = s.bullet->transform().position();
                    s.sampled = true;
                }
        }
    }
    std::vector<Shot> shots;
};

TEST_F(UltaCannonTest, ATargetIsAimedWithinTwiceTheAngleItsWidthCovers) {
    struct Case {
        float degrees;  // off the rocket's heading
        float coef;     // cannonAimAngleCoef
        bool aimed;
    };
    // A target of radius 0.5 at 5: it covers atan2(0.5 · √2, 5) ≈ 8.05°, so the cone is ±16.1°.
    const Case cases[] = {{0, 1, true}, {10, 1, true}, {15.5f, 1, true}, {17, 1, false},
                          {40, 1, false}, {17, 1.2f, true}, {10, 0.5f, false}};
    range->gameObject().SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " at coef " + std::to_string(c.coef));
        range->aimAngleCoef = c.coef;
        Vector2 at = Vector2::Up().Rotated(c.degrees) * 5;
        // The target is within the range in each case, so it gets a mark whether it is aimed at or
        // not; only the mark's state differs.
        Engine::GameObject* target = Thing("Target", at, PhysicsLayer::Ufo, 0.5f);
        Frames(2);
        ASSERT_EQ(range->targets.size(), 1u);
        EXPECT_EQ(range->AimedCount(), c.aimed ? 1 : 0);
        Aim* mark = range->targets.begin()->second.aim.Get();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->Aimed(), c.aimed);
        world.Destroy(target);
        // One frame for the range to drop the destroyed target, since the next pass expects to
        // find exactly one.
        Frames();
    }
}

TEST_F(UltaCannonTest, MarksFollowTheirTargetsAndGoBackWhenTheyLeave) {
    range->gameObject().SetActive(true);
    Engine::GameObject* target = Thing("Target", {0, 5}, PhysicsLayer::Asteroid, 0.5f);
    Engine::GameObject* plasma = Thing("Plasma", {0, 4}, PhysicsLayer::Plasma, 0.5f);
    Frames(2);
    ASSERT_EQ(range->targets.size(), 1u);  // plasma is no target
    Aim* mark = range->targets.begin()->second.aim.Get();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->attention->size, Vector2(1.6f, 1.6f));
    EXPECT_TRUE(mark->Aimed());
    EXPECT_TRUE(mark->aimed->enabled());
    EXPECT_FALSE(mark->attention->enabled());
    // Still within range but about 26.6° off the heading. At that distance the cone is only some
    // ±12°, so the mark follows the target and stops being aimed.
    target->transform().SetPosition({3, 6, 0});
    Frames();
    EXPECT_EQ(mark->transform().position().xy(), Vector2(3, 6));
    EXPECT_FALSE(mark->Aimed());
    // Far outside the range. The mark is looked at through the old pointer, as its object is
    // switched off and not destroyed.
    target->transform().SetPosition({40, 0, 0});
    Frames(2);
    EXPECT_TRUE(range->targets.empty());
    EXPECT_FALSE(mark->gameObject().activeSelf());
    (void)plasma;
}

TEST_F(UltaCannonTest, ShotsAlternateGunsAtTheIntervalAndDrainTheCharge) {
    struct Case {
        float wasting;
        int shots;
    };
    // 0.25 empties the charge in 4 shots. 0.02 takes 50, enough for rounding errors to add up, and
    // still the last shot must land on exactly 0.
    for (Case c : {Case{0.25f, 4}, Case{0.02f, 50}}) {
        SCOPED_TRACE(c.wasting);
        ulta.bulletWasting = c.wasting;
        shots.clear();
        int endedBefore = Got("BulletEnded"), flashesBefore = Got("BulletShoot");
        task->annihilatedAsteroids = 0;
        std::vector<float> charges;
        core->BulletUltaChanged += [&](float, float now) { charges.push_back(now); };
        Engine::GameObject* target = Thing("Target", {0, 8}, PhysicsLayer::Asteroid, 0.5f);
        FireCannon();
        EXPECT_TRUE(range->gameObject().activeSelf());
        EXPECT_TRUE(cannonRotator->activeSelf());
        // The half second on top lets the last bullet reach the target, which the count of
        // annihilated asteroids below relies on.
        Run(c.shots * 0.2 + 0.5);
        ASSERT_EQ(static_cast<int>(shots.size()), c.shots);
        for (size_t i = 0; i < shots.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(shots[i].from.x, i % 2 == 0 ? -0.5f : 0.5f);  // left gun first
            if (i > 0) EXPECT_NEAR(shots[i].time - shots[i - 1].time, 0.2, kFrame / 2);  // 1 / bulletFreq
            // The first entry was announced before any shot, so shot i belongs to entry i + 1.
            // With 0.25 the entries after it are 0.75, 0.5, 0.25 and 0.
            EXPECT_NEAR(charges[i + 1], 1 - c.wasting * static_cast<float>(i + 1), 1e-5f);
        }
        EXPECT_EQ(charges.back(), 0);
        EXPECT_EQ(Got("BulletShoot") - flashesBefore, c.shots);
        EXPECT_EQ(Got("BulletEnded") - endedBefore, 1);
        // Spent, the cannon goes off.
        EXPECT_EQ(Out(pool, "UltaBullet"), 0);
        EXPECT_FALSE(range->gameObject().activeSelf());
        EXPECT_FALSE(cannonRotator->activeSelf());
        EXPECT_FALSE(core->IsShootingRoutineRunning());
        EXPECT_EQ(task->annihilatedAsteroids, c.shots);  // every bullet hit the target
        // The listener refers to this pass's charges and must not outlive them.
        core->BulletUltaChanged.Clear();
        world.Destroy(target);
        Seconds(1);
    }
}

TEST_F(UltaCannonTest, NothingAimedNothingFired) {
    // Straight to the right, 90° off the heading: far outside the cone, so the charge stays full
    // as well.
    Thing("Aside", {6, 0}, PhysicsLayer::Asteroid, 0.5f);
    FireCannon();
    Run(1);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(task->bulletUlta, 1);
}

TEST_F(UltaCannonTest, ANewBurstKeepsTheIntervalSinceTheLastShot) {
    Engine::GameObject* target = Thing("Target", {0, 8}, PhysicsLayer::Asteroid, 0.5f);
    FireCannon();
    Run(0.05);
    ASSERT_EQ(shots.size(), 1u);
    target->transform().SetPosition({8, 0, 0});  // out of the cone
    Run(0.05);
    target->transform().SetPosition({0, 8, 0});
    // The target is back about 0.1 s after the first shot. The gun may not fire at once but has to
    // wait until 0.2 s have passed since that shot.
    Run(0.3);
    ASSERT_GE(shots.size(), 2u);
    EXPECT_NEAR(shots[1].time - shots[0].time, 0.2, kFrame / 2);
    EXPECT_FLOAT_EQ(shots[1].from.x, -0.5f);  // a new burst starts from the left gun
}

TEST_F(UltaCannonTest, ParalysisHoldsTheFireAndDeathEndsIt) {
    Thing("Target", {0, 8}, PhysicsLayer::Asteroid, 0.5f);
    FireCannon();
    Run(0.05);
    ASSERT_EQ(shots.size(), 1u);
    core->paralysationCount = 1;
    // Long enough for about five shots, had the fire not been held.
    Run(1);
    EXPECT_EQ(shots.size(), 1u);
    core->paralysationCount = 0;
    // The interval ran out during the paralysis, so the next shot comes at once and these few
    // frames suffice.
    Run(0.05);
    EXPECT_EQ(shots.size(), 2u);
    task->health = 0;
    Run(1);
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_FALSE(core->IsShootingRoutineRunning());
}

TEST_F(UltaCannonTest, BulletsLeaveWithTheRocketsVelocityAndTheGunsSwing) {
    struct Case {
        float angleSpeed;  // degrees per second
        float heading;     // the rocket's angle
        Vector3 expected;
    };
    // The gun sits 1 ahead of the rocket: turning moves it along the circle of radius 1.
    const Case cases[] = {
        {0, 0, {2, 3, 0}},
        {90, 0, {2 - 1, 3 - 1, 0}},
        {-90, 0, {2 + 1, 3 - 1, 0}},
        {90, -90, {2 - 1, 3 + 1, 0}},  // heading right: the gun at (1, 0) swings to (0, 1)
    };
    task->velocity = {2, 3, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angleSpeed);
        task->angleSpeed = c.angleSpeed;
        rocket->transform().SetAngle(c.heading);
        Vector3 v = core->GunVelocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    }
}

TEST_F(UltaCannonTest, ClearingTheRangeStopsTheShootingAndForgetsTheTargets) {
    Thing("Target", {0, 8}, PhysicsLayer::Asteroid, 0.5f);
    FireCannon();
    Run(0.05);
    ASSERT_TRUE(core->IsShootingRoutineRunning());
    std::vector<bool> heard;
    range->Shooting += [&](bool on) { heard.push_back(on); };
    range->Clear();
    // The listener must hear the stop once and only then be forgotten. If the listeners were
    // dropped first, the shooting routine would never learn that it has to end.
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(core->IsShootingRoutineRunning());
    EXPECT_TRUE(range->targets.empty());
    EXPECT_EQ(Out(range->pool.Get(), "Aim"), 0);
    EXPECT_EQ(range->Shooting.Count(), 0u);
}

}  // namespace
