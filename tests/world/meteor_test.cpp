/*
 * Follows single Meteor objects through flight, contact, end and reuse by stepping the simulated
 * world and reading their public state. SpawnMeteor places an object with a speed range, a turn
 * range and a lifetime, and its callback sets the fields a test needs before the object starts. An
 * object that ends is hidden first and goes back to its pool after its trail has faded, so tests
 * check Collided and the return separately. Effects come from a pool of their own, and
 * shownEffects records their names. Loops over cases return objects and effects at the end of each
 * round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "framework/effect.h"
#include "game/world/kit_effect.h"
#include "run_fixture.h"

namespace {

using namespace Velorin;
using Engine::PhysicsLayer;
using Engine::Vector2;
using Engine::Vector3;

using MeteorTest = WorldTest::RunFixture;

// Degrees counted from the x axis, so straight down is -90. The value wraps at 180, which is why
// differences go through DeltaAngle.
float DirectionAngle(const Meteor& m) { return std::atan2(m.curDir.y, m.curDir.x) * Engine::kRad2Deg; }

TEST_F(MeteorTest, HomesOnTheLeadPointTurningAtMostItsRate) {
    // Down towards the resting rocket; then the rocket moves and the aim leads it by a second.
    Meteor* m = SpawnMeteor({0, 10, 0}, {2, 2}, {90, 90}, 0, [](Meteor& x) { x.timeAhead = 1; });
    EXPECT_NEAR(DirectionAngle(*m), -90, 1e-3);
    task->velocity = {10, 0, 0};
    // The lead point is the rocket's position plus its velocity times timeAhead: (0, 0) + (10, 0)
    // * 1.
    EXPECT_EQ(m->GetTargetPosition(), Vector3(10, 0, 0));

    float before = DirectionAngle(*m);
    Vector3 at = m->transform().position();
    float largestTurn = 0;
    // From (0, 10) the new aim is about 45 degrees away from straight down, half a second of
    // turning at 90 degrees a second. The loop thus covers both the turn at full rate and the
    // flight on course after it.
    for (int frame = 0; frame < 90; ++frame) {
        Frames();
        float turned = std::fabs(Engine::Mathf::DeltaAngle(before, DirectionAngle(*m)));
        largestTurn = std::max(largestTurn, turned);
        before = DirectionAngle(*m);
        Vector3 now = m->transform().position();
        // The speed range is 2 to 2, so no frame may cover more or less than that, even while
        // turning.
        EXPECT_NEAR(Vector3::Distance(now, at), 2 * WorldTest::kFrame, 1e-4) << "frame " << frame;
        at = now;
    }
    EXPECT_NEAR(largestTurn, 90 * WorldTest::kFrame, 1e-3) << "turning at the bound while the aim is off";
    Vector2 aim = (m->GetTargetPosition() - m->transform().position()).xy();
    EXPECT_LT(Vector2::Angle(m->curDir.xy(), aim), 1) << "on course for the lead point";
}

TEST_F(MeteorTest, TheSpeedSwingsAndTheTurnIsFastestWhenTheSpeedIsLowest) {
    // Far from the rocket the aim stays straight down; the meteor starts heading sideways.
    rocket->transform().SetPosition({0, -1000, 0});
    Meteor* m = SpawnMeteor({0, 0, 0}, {1, 3}, {30, 120}, 0);
    m->periodsPerSecond = 1;
    m->curDir = {1, 0, 0};
    // Runs to within half a frame of t, then measures the turn and the distance of a single frame.
    // Time only moves forward, so the calls have to ask for growing values of t.
    auto stepAt = [&](double t) {
        while (m->t + WorldTest::kFrame / 2 < t) Frames();
        float angle = DirectionAngle(*m);
        Vector3 at = m->transform().position();
        Frames();
        return std::pair{std::fabs(Engine::Mathf::DeltaAngle(angle, DirectionAngle(*m))),
                         Vector3::Distance(at, m->transform().position())};
    };
    auto [fastTurn, fastStep] = stepAt(0.25);  // sin = 1: the fastest
    auto [slowTurn, slowStep] = stepAt(0.75);  // sin = -1: the slowest
    // A meteor that had reached its aim would turn by less than its rate, and the slow reading
    // would say nothing.
    ASSERT_GT(Vector2::Angle(m->curDir.xy(), {0, -1}), 5) << "still turning";
    // Speed and turn rate swing against each other: at the top of the sine it flies at 3 and turns
    // at 30, at the bottom it flies at 1 and turns at 120.
    EXPECT_NEAR(fastStep, 3 * WorldTest::kFrame, 2e-4);
    EXPECT_NEAR(slowStep, 1 * WorldTest::kFrame, 2e-4);
    EXPECT_NEAR(fastTurn, 30 * WorldTest::kFrame, 0.02);
    EXPECT_NEAR(slowTurn, 120 * WorldTest::kFrame, 0.02);
}

TEST_F(MeteorTest, ItJumpsSidewaysEveryDispersionStepWithinTheDispersion) {
    for (Vector2 dispersion : {Vector2{0, 0}, Vector2{0.5f, 1}}) {
        SCOPED_TRACE(dispersion.y);
        // Straight down at 2 units a second, not turning: a jump every 0.5 units flown.
        Meteor* m = SpawnMeteor({0, 10, 0}, {2, 2}, {0, 0}, 0, [&](Meteor& x) {
            x.dispersion = dispersion;
            x.dispersionStep = 0.5f;
        });
        std::vector<float> jumps;
        float x = 0;
        for (int frame = 0; frame < 60; ++frame) {
            Frames();
            float now = m->transform().position().x;
            // The flight is straight down with a turn rate of 0, so x changes by a jump alone and
            // an exact comparison is enough.
            if (now != x) jumps.push_back(now - x);
            x = now;
        }
        EXPECT_EQ(jumps.size(), dispersion.y > 0 ? 3u : 0u);
        // The second number of the dispersion bounds the size of a jump, to either side.
        for (float jump : jumps) EXPECT_LE(std::fabs(jump), 1 + 1e-5);
        m->Return();
    }
}

TEST_F(MeteorTest, AnInvertedObjectFleesAndPassesThroughShieldsAndMineBlastsButNotPlanets) {
    struct Case {
        PhysicsLayer layer;
        bool inverted;
        bool ends;
    };
    for (Case c : {Case{PhysicsLayer::Shield, false, true}, Case{PhysicsLayer::Shield, true, false},
                   Case{PhysicsLayer::MineExplosion, false, true}, Case{PhysicsLayer::MineExplosion, true, false},
                   Case{PhysicsLayer::Body, false, true}, Case{PhysicsLayer::Body, true, true}}) {
        SCOPED_TRACE(std::string(Engine::LayerName(c.layer)) + (c.inverted ? " inverted" : ""));
        // It stands still, so a contact is decided by the layers alone and not by whether it flew
        // away.
        Meteor* m = SpawnMeteor({1, 1, 0}, {0, 0}, {0, 0}, 0, [&](Meteor& x) { x.inverted = c.inverted; });
        // Its centre is 0.2 from the object's and its radius 0.5, so the two overlap from the
        // start.
        Engine::GameObject* obstacle = Obstacle("Obstacle", {1, 1.2f}, 0.5f, c.layer);
        Frames(2);
        EXPECT_EQ(m->Collided(), c.ends);
        world.Destroy(obstacle);
        // The cases in which it did not end leave it in flight; returning it keeps it out of the
        // next case.
        m->Return();
        Frames();
    }

    for (bool inverted : {false, true}) {
        Meteor* m = SpawnMeteor({0, 5, 0}, {2, 2}, {90, 90}, 0, [&](Meteor& x) { x.inverted = inverted; });
        Seconds(1);
        // One second at speed 2 from a height of 5: down to 3 when homing on the rocket at the
        // origin, up to 7 when fleeing.
        EXPECT_NEAR(m->transform().position().y, inverted ? 7 : 3, 0.05) << (inverted ? "flees" : "homes");
        m->Return();
    }
}

TEST_F(MeteorTest, AtTheEndOfItsLifetimeItShowsItsEffectOnlyOnScreenAndReturnsAfterItsTrail) {
    struct Case {
        const char* name;
        Vector3 at;
        const char* lifeTimeEffect;
        std::vector<std::string> shown;
    };
    // A lifetime effect of its own replaces the colliding effect; otherwise the colliding effect
    // serves for the lifetime too. Off screen nothing is shown.
    for (const Case& c : {Case{"on screen", {1, 2, 0}, "", {"Boom"}},
                          Case{"its own lifetime effect", {1, 2, 0}, "Glow", {"Glow"}},
                          Case{"off screen", {40, 2, 0}, "", {}}}) {
        SCOPED_TRACE(c.name);
        shownEffects.clear();
        Meteor* m = SpawnMeteor(c.at, {0, 0}, {0, 0}, 0.5f, [&](Meteor& x) {
            x.kind = MeteorKind::MedKit;
            x.bodyCollidingEffectName = "Boom";
            x.lifeTimeEffectName = c.lifeTimeEffect;
        });
        bool returned = false;
        m->Returned.Subscribe([&](Framework::Poolable*) { returned = true; });
        // The lifetime is 0.5, so the checks at 0.45 and 0.55 seconds stand on either side of it.
        Seconds(0.45);
        EXPECT_FALSE(m->Collided());
        Seconds(0.1);
        ASSERT_TRUE(m->Collided());
        EXPECT_EQ(shownEffects, c.shown);
        EXPECT_FALSE(m->spriteRenderer->enabled()) << "hidden at once";
        EXPECT_FALSE(m->circleCollider->enabled());
        EXPECT_FALSE(m->trailRenderer->emitting);
        if (!c.shown.empty()) {
            Engine::GameObject* effect = effects->familyByName.at(c.shown[0]).list.front()->go.Get();
            EXPECT_EQ(effect->transform().position(), m->transform().position());
            // Not every effect has to carry a KitEffect, so the kind and colour are checked where
            // there is one.
            if (auto* kit = effect->GetComponent<KitEffect>()) {
                EXPECT_EQ(kit->Kind(), MeteorKind::MedKit);
                EXPECT_EQ(kit->sparksPs->startColorMin, Engine::Color(1, 0, 0)) << "the med kit's colour";
            }
        }
        // This reaches 0.95 seconds and the next step 1.1: the return comes about half a second
        // after the end, when the trail has run out.
        Seconds(0.4);
        EXPECT_FALSE(returned) << "the trail still fades";
        Seconds(0.15);
        EXPECT_TRUE(returned);
        // The next case looks at the front effect of its family, which must not be one left over
        // from this round.
        effects->ReturnAll();
    }
}

TEST_F(MeteorTest, ContactsEndItAndOnlyHitsOnScreenAfterATenthOfASecondShowTheEffect) {
    struct Case {
        const char* name;
        PhysicsLayer layer;
        double age;
        Vector2 at;
        bool ends;
        bool effect;
    };
    // The last two columns are separate: ends follows from the layer alone, while effect also
    // needs an age above a tenth of a second and a place on screen. The rocket and the UFO end the
    // object without its effect, and the last two layers leave it flying.
    for (Case c : {Case{"the rocket", PhysicsLayer::Rocket, 0.5, {1, 1}, true, false},
                   Case{"the UFO", PhysicsLayer::Ufo, 0.5, {1, 1}, true, false},
                   Case{"a planet's disc", PhysicsLayer::Body, 0.5, {1, 1}, true, true},
                   Case{"a planet's disc at once", PhysicsLayer::Body, 0, {1, 1}, true, false},
                   Case{"a planet's disc off screen", PhysicsLayer::Body, 0.5, {30, 1}, true, false},
                   Case{"an asteroid", PhysicsLayer::Asteroid, 0.5, {1, 1}, true, true},
                   Case{"a bullet", PhysicsLayer::Bullet, 0.5, {1, 1}, true, true},
                   Case{"a kit", PhysicsLayer::Kit, 0.5, {1, 1}, false, false},
                   Case{"the ulta field", PhysicsLayer::Default, 0.5, {1, 1}, false, false}}) {
        SCOPED_TRACE(c.name);
        shownEffects.clear();
        Meteor* m = SpawnMeteor(Vector3(c.at), {0, 0}, {0, 0}, 0,
                                [](Meteor& x) { x.bodyCollidingEffectName = "Boom"; });
        Seconds(c.age);
        // Created after the wait, so the age at contact is the one in the table. At 0.3 away with
        // radius 0.5 it covers the object's centre.
        Engine::GameObject* other = Obstacle("Other", c.at + Vector2{0.3f, 0}, 0.5f, c.layer);
        Frames(2);
        EXPECT_EQ(m->Collided(), c.ends);
        EXPECT_EQ(shownEffects.size(), c.effect ? 1u : 0u);
        world.Destroy(other);
        m->Return();
        effects->ReturnAll();
        Frames();
    }
}

TEST_F(MeteorTest, AnObjectOnlyInRangeEndsOnceFartherThanItStartedAndShowsTheMissWhenOld) {
    for (double age : {1.0, 6.0}) {
        SCOPED_TRACE(age);
        shownEffects.clear();
        rocket->transform().SetPosition({0, 0, 0});
        Meteor* m = SpawnMeteor({0, 3, 0}, {0, 0}, {0, 0}, 0, [](Meteor& x) {
            x.onlyInRange = true;
            x.bodyCollidingEffectName = "Boom";
        });
        Seconds(age);
        // The distance is still the 3 it started with, and being equal does not end it.
        EXPECT_FALSE(m->Collided());
        // This makes the distance 3.5, more than at the start, although the object itself has not
        // moved.
        rocket->transform().SetPosition({0, -0.5f, 0});
        Frames();
        EXPECT_TRUE(m->Collided());
        // Ending out of range shows the effect for the object aged six seconds but not for the one
        // aged one.
        EXPECT_EQ(shownEffects.size(), age > 5 ? 1u : 0u);
        m->Return();
        effects->ReturnAll();
    }
}

TEST_F(MeteorTest, TheAccompanyingKitEffectFollowsInTheKindsColourAndFadesWhenTheKitEnds) {
    Meteor* m = SpawnMeteor({0, 3, 0}, {1, 1}, {0, 0}, 0, [](Meteor& x) { x.kind = MeteorKind::ShieldKit; }, "Glow");
    Frames(2);
    EXPECT_EQ(BusyEffects("Glow"), 0) << "not before two frames";
    Frames(2);
    ASSERT_EQ(BusyEffects("Glow"), 1);
    // The effect belongs to the effects pool and not to the kit, so it can outlive the kit and
    // fade by itself.
    auto* glow = effects->familyByName.at("Glow").list.front()->go->GetComponent<KitEffect>();
    EXPECT_EQ(glow->Kind(), MeteorKind::ShieldKit);
    EXPECT_EQ(glow->shockwavePs->startColorMax, Engine::Color(0, 0, 1));
    Seconds(0.5);
    EXPECT_LT(Vector3::Distance(glow->transform().position(), m->transform().position()), 1e-5)
        << "it moves with the kit";
    EXPECT_LT(m->transform().position().y, 2.6f);
    EXPECT_EQ(shownEffects.size(), 1u) << "once";

    m->DelayedReturn();
    // Emission stops in the same call, with no frame in between; particles already out live on, so
    // the effect stays busy for a while.
    EXPECT_FALSE(glow->sparksPs->isEmitting());
    Seconds(1);
    EXPECT_EQ(BusyEffects("Glow"), 0) << "its last particles have gone";
}

TEST_F(MeteorTest, ASizedObjectScalesItsPictureColliderTrailAndDamage) {
    Meteor* m = SpawnMeteor({0, 0, 0}, {0, 0}, {0, 0}, 0, [](Meteor& x) {
        x.colliderBySize = true;
        x.unitDamage = 4;
        x.gameObject().GetComponent<Engine::SpriteRenderer>()->size = {2, 1};
    });
    // A second Init with size 3 scales the values set up above: the picture goes from 2 by 1 to 6
    // by 3, the collider gets half the height, 1.5, and the damage is 4 * 3 = 12.
    m->Init(camera, effects, "", nullptr, task, 3, {0, 0}, {0, 0}, 0, 0);
    EXPECT_EQ(m->spriteRenderer->size, Vector2(6, 3));
    EXPECT_FLOAT_EQ(m->circleCollider->radius(), 1.5f);
    EXPECT_FLOAT_EQ(m->trailRenderer->startWidth, 0.3f * 3);
    EXPECT_FLOAT_EQ(m->GetSize(), 3);
    EXPECT_FLOAT_EQ(m->GetDamage(), 12);
    EXPECT_EQ(m->circleCollider->layer(), PhysicsLayer::Meteor);
}

TEST_F(MeteorTest, TakenAgainItIsShownWithItsColliderAndChildAfterHavingEnded) {
    Meteor* m = SpawnMeteor({0, 0, 0}, {0, 0}, {0, 0}, 0, [](Meteor& x) { x.kind = MeteorKind::BulletKit; });
    EXPECT_EQ(m->circleCollider->layer(), PhysicsLayer::Kit);
    EXPECT_TRUE(m->childGo->activeSelf());
    // Switched off by hand, so that the check below proves that taking the object shows its child
    // again.
    m->childGo->SetActive(false);
    m->DelayedReturn();
    // Longer than the trail needs to fade, after which the object is inactive in the pool.
    Seconds(0.6);
    ASSERT_FALSE(m->gameObject().activeSelf()) << "back in the pool";
    // The result is not needed: the pool hands out the returned object again, so m still points to
    // it.
    loosePool->Get(m->gameObject().name());
    EXPECT_FALSE(m->Collided());
    EXPECT_TRUE(m->spriteRenderer->enabled());
    EXPECT_TRUE(m->circleCollider->enabled());
    EXPECT_TRUE(m->childGo->activeSelf());
    EXPECT_EQ(m->trailRenderer->positionCount(), 0);
    // Emitting before the object is placed would draw a streak from its old position to the new
    // one.
    EXPECT_FALSE(m->trailRenderer->emitting) << "until its first frame after being placed";
}

}  // namespace
