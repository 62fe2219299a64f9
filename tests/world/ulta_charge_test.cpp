// How the ultas charge: near misses through the ulta field, kits, and the setters' clamping.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/run/rocket_ulta.h"
#include "game/world/meteor.h"
#include "game/world/particle.h"
#include "tests/world/ulta_fixture.h"

using namespace Velorin;
using namespace UltaTest;
using Engine::PhysicsLayer;
using Task = Core::RocketTask;

namespace {

// Objects are flown past the rocket with Pass, and the charge they leave is read from the task.
// Cases share one world, so each of them has to put back what it changed.
class UltaChargeTest : public UltaFixture {
protected:
    // Returns running effects to the pool before wiping the task. The fresh task has lost its
    // rocket and its health, so both are set again for the next case.
    void Reset() {
        pool->ReturnAll();
        *task = Task{};
        task->rocket = rocket;
        task->health = 100;
        Frames();
    }
};

TEST_F(UltaChargeTest, TheFieldAcceptsOneExitPerObjectWithinMinDelta) {
    struct Case {
        double gap;  // seconds between the end of one pass and the start of the next
        int charges;
    };
    // The gaps lie on both sides of the limit of about one second: after 0.2 and 0.9 the second
    // pass is ignored, after 1.1 it charges again.
    for (Case c : {Case{0.2, 1}, Case{0.9, 1}, Case{1.1, 2}}) {
        SCOPED_TRACE(c.gap);
        task->shockWaveUlta = 0;
        // A new meteor for each case, so the times the field noted for the previous one cannot
        // block it.
        Meteor* meteor = MakeMeteor(MeteorKind::Meteor, {40, 0});
        int heard = 0;
        core->ShockWaveUltaChanged += [&](float, float, bool) { ++heard; };
        Pass(&meteor->gameObject());
        Seconds(c.gap);
        Pass(&meteor->gameObject());
        EXPECT_EQ(heard, c.charges);
        EXPECT_FLOAT_EQ(task->shockWaveUlta, c.charges * ulta.fire);
        core->ShockWaveUltaChanged.Clear();
        world.Destroy(&meteor->gameObject());
        Frames();
    }
}

TEST_F(UltaChargeTest, EntriesAndExitsAreHeardAfterThePhysicsStep) {
    Meteor* meteor = MakeMeteor(MeteorKind::Meteor, {40, 0});
    std::vector<std::string> heard;
    field->StartCharging += [&](Engine::GameObject* go) {
        // Listeners run once the physics world is unlocked.
        EXPECT_FALSE(physics.IsLocked());
        heard.push_back("start " + go->name());
    };
    field->EndCharging += [&](Engine::GameObject* go) { heard.push_back("end " + go->name()); };
    // 2.7 from the centre is inside the field yet clear of the rocket's skin, so this is an entry
    // without a hit.
    meteor->transform().SetPosition({2.7f, 0, 0});
    Frames();
    EXPECT_EQ(heard, std::vector<std::string>{"start Meteor"});
    meteor->transform().SetPosition({40, 0, 0});
    Frames();
    EXPECT_EQ(heard, (std::vector<std::string>{"start Meteor", "end Meteor"}));
    // Cleared, the field forgets its listeners and what it saw.
    field->Clear();
    EXPECT_TRUE(field->startTimes.empty() && field->endTimes.empty());
    // The object flies through again, but the list must stay at two entries because no one listens
    // any more.
    Pass(&meteor->gameObject());
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UltaChargeTest, WhatHitTheRocketChargesNothing) {
    Meteor* meteor = MakeMeteor(MeteorKind::Meteor, {40, 0});
    Engine::GameObject* asteroid = world.CreateObject("Asteroid", nullptr, false);
    asteroid->AddComponent<Engine::CircleCollider>(0.3f);
    asteroid->AddComponent<AsteroidParticle>();
    asteroid->transform().SetPosition({40, 4, 0});
    asteroid->SetActive(true);
    // Each object enters the field, touches the skin and leaves. The exit alone would look like a
    // near miss, so the hit in between has to cancel the charge.
    for (Engine::GameObject* go : {&meteor->gameObject(), asteroid}) {
        SCOPED_TRACE(go->name());
        go->transform().SetPosition({2.7f, 0, 0});  // into the field
        Frames(2);
        go->transform().SetPosition({0.2f, 0, 0});  // onto the skin
        Frames(2);
        go->transform().SetPosition({40, 0, 0});
        Frames(2);
    }
    EXPECT_TRUE(meteor->Collided());
    EXPECT_FALSE(asteroid->activeSelf());
    EXPECT_EQ(task->shockWaveUlta, 0);
    EXPECT_EQ(task->bulletUlta, 0);
}

TEST_F(UltaChargeTest, APassingObjectChargesByItsKind) {
    struct Case {
        const char* what;
        std::optional<MeteorKind> kind;  // none: an asteroid
        // A pointer to the task's member, which lets the loop below compare the expected charge
        // with each of the three.
        float Task::*charge;             // null: nothing charges
        float amount;
    };
    const Case cases[] = {
        {"meteor", MeteorKind::Meteor, &Task::shockWaveUlta, ulta.fire},
        {"lightning", MeteorKind::Lightning, &Task::shieldUlta, ulta.electro},
        {"comet: twice an asteroid", MeteorKind::Comet, &Task::bulletUlta, 2 * ulta.bullet},
        {"asteroid", std::nullopt, &Task::bulletUlta, ulta.bullet},
        {"mine", MeteorKind::Mine, nullptr, 0},
        {"kit", MeteorKind::ShieldKit, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::GameObject* go = c.kind ? &MakeMeteor(*c.kind, {40, 0})->gameObject()
                                        : Thing("Asteroid", {40, 0}, PhysicsLayer::Asteroid);
        Pass(go);
        // All three charges are checked, so one that fills the wrong bar fails just like one that
        // fills none.
        for (float Task::*charge : {&Task::shockWaveUlta, &Task::shieldUlta, &Task::bulletUlta})
            EXPECT_FLOAT_EQ((*task).*charge, charge == c.charge ? c.amount : 0);
        world.Destroy(go);
        Reset();
    }
}

TEST_F(UltaChargeTest, LightningsFillTheShieldExactlyAndRaiseItAtOnce) {
    struct Case {
        float electro;
        int passes;  // the pass that fills it
    };
    // 0.34 needs three passes (1.02, cut to 1) and 0.3 needs four, as three give only 0.9. Five
    // times 0.2 and ten times 0.1 must come to exactly full, whatever the rounding of the sums.
    for (Case c : {Case{0.34f, 3}, Case{0.3f, 4}, Case{0.2f, 5}, Case{0.1f, 10}}) {
        SCOPED_TRACE(c.electro);
        ulta.electro = c.electro;
        Meteor* lightning = MakeMeteor(MeteorKind::Lightning, {40, 0});
        for (int i = 1; i <= c.passes; ++i) {
            Pass(&lightning->gameObject());
            // Lets the field accept the same lightning again; without the wait the next pass would
            // count as a repeat and charge nothing.
            Seconds(1);
            EXPECT_EQ(Out(pool, "UltaShield"), i == c.passes ? 1 : 0) << "pass " << i;
        }
        // The charge reads full because a shield that is up holds it there; it is not spent at the
        // start.
        EXPECT_EQ(task->shieldUlta, 1);
        world.Destroy(&lightning->gameObject());
        Reset();
    }
}

TEST_F(UltaChargeTest, NothingChargesWhileItsAbilityRunsOrTheRocketIsDead) {
    Meteor* lightning = MakeMeteor(MeteorKind::Lightning, {40, 0});
    Engine::GameObject* asteroid = Thing("Asteroid", {40, 4}, PhysicsLayer::Asteroid);
    FireShield();
    FireCannon();
    task->shieldUlta = 0.5f;  // were it drained, a shield out still takes no lightning
    task->bulletUlta = 0.5f;  // firing drains it; passing asteroids do not fill it meanwhile
    Pass(&lightning->gameObject());
    Pass(asteroid);
    EXPECT_FLOAT_EQ(task->shieldUlta, 0.5f);
    EXPECT_FLOAT_EQ(task->bulletUlta, 0.5f);

    // Takes the shield and the cannon away, leaving the rocket's death as the only reason to
    // refuse the charge.
    pool->ReturnAll();
    task->shieldUlta = 0.5f;
    task->health = 0;
    // Past the field's limit for repeats, so the second pass is not ignored merely for coming too
    // soon.
    Seconds(1.1);
    Pass(&lightning->gameObject());
    EXPECT_FLOAT_EQ(task->shieldUlta, 0.5f);
}

TEST_F(UltaChargeTest, SettersClampSnapToTheEndsAndAnnounce) {
    struct Case {
        float value;
        float stored;
    };
    // The values cover the plain case, both limits and both snaps: 0.999995 is close enough to 1
    // to become 1 and 0.000004 becomes 0, while 0.99 is left as it is.
    const Case cases[] = {{0.5f, 0.5f}, {1.5f, 1}, {-0.2f, 0}, {0.999995f, 1}, {0.000004f, 0}, {0.99f, 0.99f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<float> shield, bullets;
        core->ShieldUltaChanged += [&](float previous, float now, bool kit) {
            shield = {previous, now, kit ? 1.f : 0.f};
        };
        core->BulletUltaChanged += [&](float previous, float now) { bullets = {previous, now}; };
        task->shieldUlta = task->bulletUlta = 0.25f;
        core->SetElectroUlta(c.value, true);
        core->SetBulletUlta(c.value);
        // The event carries the old value, the value as stored and not as asked for, and the kit
        // flag. For 1.5 that is 0.25, 1 and 1.
        EXPECT_EQ(shield, (std::vector<float>{0.25f, c.stored, 1}));
        EXPECT_EQ(bullets, (std::vector<float>{0.25f, c.stored}));
        core->ShieldUltaChanged.Clear();
        core->BulletUltaChanged.Clear();
    }
    // Fifty steps of 0.02 fill it, as they should.
    task->forsageUlta = 0;
    // In floats the sum of fifty steps may end slightly beside 1; the snap makes the exact
    // comparison below hold.
    for (int i = 0; i < 50; ++i) core->SetForsageUlta(task->forsageUlta + 0.02f, false);
    EXPECT_EQ(task->forsageUlta, 1);
}

TEST_F(UltaChargeTest, TheReaperChargeIsAnnouncedAsAShareOfTheSuperReapersCharge) {
    std::vector<float> heard;
    core->ReaperUltaChanged += [&](float share) { heard.push_back(share); };
    // Shares are taken of 0.9: 0.45 gives 0.5 and 0.9 gives 1. 1.0 would give about 1.11 and is
    // held at 1.
    for (float v : {0.45f, 0.9f, 1.0f, 0.0f}) core->SetReaperUlta(v);
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_NEAR(heard[0], 0.5f, 1e-6f);
    EXPECT_EQ(heard[1], 1);
    EXPECT_EQ(heard[2], 1);
    EXPECT_EQ(heard[3], 0);
}

TEST_F(UltaChargeTest, ASetterOutsideARunOrGivenNaNIsRefused) {
    // Records the failed asserts, so their texts can be checked at the end.
    Engine::AssertCapture asserts;
    int heard = 0;
    core->SlowMotionUltaChanged += [&](float, float) { ++heard; };
    core->rocketTask = nullptr;
    core->SetSlowMotionUlta(1);
    // The task has to be back before the NaN call, or that call would be refused for the missing
    // run and the NaN check never reached.
    core->rocketTask = task;
    core->SetSlowMotionUlta(std::nanf(""));
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(asserts.Contains("outside a run"));
    EXPECT_TRUE(asserts.Contains("NaN"));
    EXPECT_EQ(task->slowMotionUlta, 0);
}

TEST_F(UltaChargeTest, KitsFillTheirChargeUnlessFullRunningOrDead) {
    struct Case {
        const char* name;
        MeteorKind kit;
        // Runs before the kit is applied and sets up what the case needs, such as a running
        // ability, a full charge or a dead rocket.
        std::function<void()> before;
        float Task::*charge;
        float expected;
        int kitEvents;  // change events flagged as a kit's
        int shields, cannons;  // out afterwards
    };
    auto none = [] {};
    const Case cases[] = {
        {"shield kit raises the shield", MeteorKind::ShieldKit, none, &Task::shieldUlta, 1, 1, 1, 0},
        {"shield kit while a shield is up", MeteorKind::ShieldKit, [this] { FireShield(); },
         &Task::shieldUlta, 1, 0, 1, 0},
        {"bullet kit starts the cannon", MeteorKind::BulletKit, none, &Task::bulletUlta, 1, 0, 0, 1},
        {"bullet kit while the cannon fires", MeteorKind::BulletKit,
         [this] {
             FireCannon();
             // Half empty, so a kit that wrongly filled the charge of a firing cannon would show.
             task->bulletUlta = 0.5f;
         },
         &Task::bulletUlta, 0.5f, 0, 0, 1},
        {"shock-wave kit", MeteorKind::ShockWaveKit, none, &Task::shockWaveUlta, 1, 1, 0, 0},
        {"shock-wave kit when full", MeteorKind::ShockWaveKit, [this] { task->shockWaveUlta = 1; },
         &Task::shockWaveUlta, 1, 0, 0, 0},
        {"forsage kit", MeteorKind::ForsageKit, [this] { task->forsageUlta = 0.3f; },
         &Task::forsageUlta, 1, 1, 0, 0},
        {"forsage kit when full", MeteorKind::ForsageKit, [this] { task->forsageUlta = 1; },
         &Task::forsageUlta, 1, 0, 0, 0},
        {"slow-motion kit fills and does not start it", MeteorKind::SlowMotionKit, none, &Task::slowMotionUlta, 1, 0,
         0, 0},
        {"kit on a dead rocket", MeteorKind::ShockWaveKit, [this] { task->health = 0; },
         &Task::shockWaveUlta, 0, 0, 0, 0},
        {"med kit", MeteorKind::MedKit, none, &Task::shockWaveUlta, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        int kitEvents = 0;
        // Only these three events carry a kit flag. The bullet and slow-motion events have none,
        // which is why their kits expect a count of 0 even when they fill the charge.
        for (auto* event : {&core->ShieldUltaChanged, &core->ShockWaveUltaChanged, &core->ForsageUltaChanged})
            *event += [&](float, float, bool kit) { kitEvents += kit ? 1 : 0; };
        core->ApplyKit(c.kit);
        Frames();
        EXPECT_FLOAT_EQ((*task).*c.charge, c.expected);
        EXPECT_EQ(kitEvents, c.kitEvents);
        EXPECT_EQ(Out(pool, "UltaShield"), c.shields);
        EXPECT_EQ(Out(pool, "UltaBullet"), c.cannons);
        EXPECT_EQ(Out(pool, "UltaSlowMotion"), 0);
        // The listeners refer to this pass's counter, so they are removed before it goes out of
        // scope.
        for (auto* event : {&core->ShieldUltaChanged, &core->ShockWaveUltaChanged, &core->ForsageUltaChanged})
            event->Clear();
        // Ends the ability the kit may have started and revives a rocket that the case had killed.
        Reset();
    }
}

}  // namespace
