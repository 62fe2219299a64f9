// The abilities: the shield, the shock wave, slow motion, the super reaper, their not-charged messages
// and their end at the rocket's death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/run/cannon_range.h"
#include "game/run/reaper.h"
#include "game/run/rocket_ulta.h"
#include "game/run/shield_effect.h"
#include "game/run/shock_wave_effect.h"
#include "game/screens/ordered_messages_advanced.h"
#include "game/world/particle.h"
#include "tests/world/ulta_fixture.h"

using namespace Velorin;
using namespace UltaTest;
using Engine::PhysicsLayer;

namespace {

// Shared ground for the ability tests, which call Core directly and read the results from the
// task, the pools and the parts. Got counts how often a family was taken and keeps growing, so
// loops subtract an earlier reading; Out counts what is still out and falls back to 0 when the
// effect ends.
class UltaAbilityTest : public UltaFixture {
protected:
    // The object is created inactive and switched on last, so position, collider and particle are
    // all in place before it becomes active.
    AsteroidParticle* Asteroid(Engine::Vector2 at) {
        Engine::GameObject* go = world.CreateObject("Asteroid", nullptr, false);
        go->transform().SetPosition(Engine::Vector3(at));
        go->AddComponent<Engine::CircleCollider>(0.3f);
        auto* a = go->AddComponent<AsteroidParticle>();
        go->SetActive(true);
        return a;
    }
    // One entry for each event, in the order heard, so its size also tells how many times
    // asteroids were ruined.
    std::vector<std::vector<int>> ruined;  // RuinedAsteroidsChanged
    // Call it once and before the action under test: earlier events are not recorded, and a second
    // call would record each event twice.
    void HearRuined() {
        core->RuinedAsteroidsChanged += [this](int d, int n, int limit) { ruined.push_back({d, n, limit}); };
    }
};

TEST_F(UltaAbilityTest, TheShieldEndsWithAWordOnlyWhenItLivedItsTime) {
    for (bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "cut short" : "full life");
        // Got does not reset between the two passes, so the pass is judged by the difference.
        int endedBefore = Got("ShieldEnded");
        FireShield();
        EXPECT_EQ(Out(pool, "UltaShield"), 1);
        EXPECT_TRUE(shieldRotator->activeSelf());
        // 2.5 s is still within the 3 s life. The full pass then adds 0.6 s and reaches 3.1 s,
        // just past the end, while the other pass stops the shield early.
        Seconds(2.5);
        EXPECT_EQ(task->shieldUlta, 1);  // full while it is up
        EXPECT_EQ(Out(pool, "UltaShield"), 1);
        if (cutShort) core->StopUltas();
        else Seconds(0.6);  // GetShieldTime() is 3 s
        EXPECT_EQ(Out(pool, "UltaShield"), 0);
        // StopUltas removes the shield silently; the message belongs to a shield that ran out by
        // itself.
        EXPECT_EQ(Got("ShieldEnded") - endedBefore, cutShort ? 0 : 1);
        EXPECT_EQ(task->shieldUlta, 0);
        EXPECT_FALSE(shieldRotator->activeSelf());
        EXPECT_FALSE(core->shieldEffect);
    }
}

TEST_F(UltaAbilityTest, TheShieldLivesTheSkinsShieldTimeAndBlinksAtTheEnd) {
    Velorin::Data::ParamsData p;
    p.shield = 2;  // 6 s
    p.slowMotion = p.bullet = p.maxSpeed = p.reaper = p.shockWave = 1;
    core->equipedSkinData.prms = p;
    FireShield();
    ShieldEffect* shield = core->shieldEffect.Get();
    ASSERT_NE(shield, nullptr);
    EXPECT_FLOAT_EQ(shield->MinLifeTime(), 6);
    // Stops 0.1 s short of the first blink, so the shield must still look normal here.
    Seconds(4.3);
    EXPECT_FALSE(shield->IsTransparent());
    int changes = 0;
    bool last = false;
    for (int i = 0; i < 60; ++i) {  // 4.3 s to 5.3 s: blinking from 4.4 s on, 5 changes a second
        Frames();
        if (shield->IsTransparent() != last) ++changes;
        last = shield->IsTransparent();
    }
    // Of the 60 frames about 0.9 s are spent blinking. With a change every 0.2 s that makes
    // roughly five, and the bounds leave room for where the frames fall.
    EXPECT_GE(changes, 5);
    EXPECT_LE(changes, 7);
    // Brings the total to about 6.1 s, just past the 6 s life.
    Seconds(0.8);
    EXPECT_EQ(Out(pool, "UltaShield"), 0);
    // Taken again, it starts in its normal colours.
    FireShield();
    EXPECT_FALSE(core->shieldEffect->IsTransparent());
}

TEST_F(UltaAbilityTest, WhatTheShieldTouchesIsAnnihilatedOnce) {
    HearRuined();
    FireShield();
    // It starts well out of reach and is moved to the rim after a frame, so the shield meets it as
    // a new contact and not as something it was raised upon.
    AsteroidParticle* asteroid = Asteroid({10, 0});
    Frames();
    asteroid->transform().SetPosition({2.1f, 0, 0});  // on the shield's rim, clear of the skin
    Frames(2);
    EXPECT_FALSE(asteroid->gameObject().activeSelf());
    EXPECT_EQ(Got("UltaShieldAnnihilation"), 1);
    EXPECT_EQ(task->annihilatedAsteroids, 1);
    // Comparing the whole list also proves the single event: a second annihilation of the same
    // asteroid would append another entry.
    EXPECT_EQ(ruined, (std::vector<std::vector<int>>{{1, 1, 9999}}));
}

TEST_F(UltaAbilityTest, AbilitiesNotChargedSayWhich) {
    // Both abilities are used through a pointer to member, so one loop body serves the two.
    struct Case {
        const char* message;
        void (Core::*use)();
    };
    for (Case c : {Case{"ShieldNotCharged", &Core::UseElectroUlta}, Case{"BulletNotCharged", &Core::UseBulletUlta}}) {
        SCOPED_TRACE(c.message);
        (core->*c.use)();
        (core->*c.use)();
        EXPECT_EQ(Got(c.message), 2);
        EXPECT_EQ(Out(uiPool, c.message), 1);  // the second replaced the first
        EXPECT_EQ(Out(pool, "UltaShield") + Out(pool, "UltaBullet"), 0);
        // Longer than a message lives, so the one left standing must have gone back to the pool by
        // itself.
        Seconds(1.2);
        EXPECT_EQ(Out(uiPool, c.message), 0);
    }
    // Each message stood in the column while it lived.
    for (const auto& slot : oma->Messages()) EXPECT_FALSE(slot);
}

TEST_F(UltaAbilityTest, TheShockWaveGrowsToItsRadiusAndAnnihilatesWhatItReaches) {
    HearRuined();
    // One asteroid on each side of the wave's final reach: the one at distance 3 must go, the one
    // at 6 must stay.
    AsteroidParticle* near = Asteroid({3, 0});
    AsteroidParticle* far = Asteroid({-6, 0});
    task->shockWaveUlta = 1;
    core->UseFireUlta(false);
    EXPECT_TRUE(log.Contains("[Analytics] Use_ShockWave_Success"));
    EXPECT_EQ(task->shockWaveUlta, 0);
    ShockWaveEffect* wave = core->shockWaveEffect.Get();
    ASSERT_NE(wave, nullptr);
    // The pointer is read again after the effect has gone back to the pool. The ring must then be
    // at scale 1 once more, or the next wave would start already grown.
    Engine::Transform* ring = wave->shockWave;
    EXPECT_EQ(ring->localScale().x, 1);
    Seconds(0.25);
    EXPECT_NEAR(ring->localScale().x, 2, 0.2f);  // half way through its animation: half the radius
    // 0.55 s in all, past the end of the growth, which was half done at 0.25 s.
    Seconds(0.3);
    EXPECT_FALSE(near->gameObject().activeSelf());
    EXPECT_TRUE(far->gameObject().activeSelf());
    EXPECT_EQ(ruined.size(), 1u);
    EXPECT_EQ(Got("UltaExplosionAnnihilation"), 1);
    Seconds(0.5);
    EXPECT_EQ(Out(pool, "UltaExplosion"), 0);
    EXPECT_EQ(ring->localScale().x, 1);
    EXPECT_FALSE(core->shockWaveEffect);
}

// Each call is blocked by one condition alone: first paralysis with a live rocket, then death with
// the paralysis lifted. Both times the charge is kept, and neither the wave nor a not-charged
// message appears.
TEST_F(UltaAbilityTest, TheShockWaveWaitsWhileParalysedAndIsGoneWithTheRocket) {
    task->shockWaveUlta = 1;
    core->paralysationCount = 1;
    core->UseFireUlta(false);
    task->health = 0;
    core->paralysationCount = 0;
    core->UseFireUlta(false);
    EXPECT_EQ(task->shockWaveUlta, 1);
    EXPECT_EQ(Got("UltaExplosion") + Got("ExplosionNotCharged"), 0);
}

TEST_F(UltaAbilityTest, AHeldControlShowsOneNotChargedMessageWhileItLasts) {
    struct Case {
        const char* message;
        // The argument tells a fresh press (false) from the repeat of a control still held (true).
        void (Core::*use)(bool);
        const char* fail;
    };
    const Case cases[] = {{"ExplosionNotCharged", &Core::UseFireUlta, "Use_ShockWave_Fail"},
                          {"SlowMotionNotCharged", &Core::UseSlowMotionUlta, "Use_SlowMotion_Fail"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        log.Clear();
        // Another message is put out first, to see that the press below sends it back.
        uiPool->Get("ForsageNotCharged");  // the other not-charged messages give way
        // Counts the charge events that come with an unchanged value. They are sent for repeats
        // too, even when no message is shown.
        int gauge = 0;
        core->ShockWaveUltaChanged += [&](float previous, float now, bool) {
            EXPECT_EQ(previous, now);
            ++gauge;
        };
        int before = Got(c.message);
        (core->*c.use)(false);
        EXPECT_EQ(Out(uiPool, "ForsageNotCharged"), 0);
        for (int i = 0; i < 30; ++i) {  // held for half a second: a repeat every frame
            Frames();
            (core->*c.use)(true);
        }
        EXPECT_EQ(Got(c.message) - before, 1);
        // The failure is logged for the press alone; the thirty repeats add nothing to the log.
        EXPECT_EQ(log.Count(c.fail), 1);
        // Half a second of holding plus 0.6 s makes 1.1 s since the message appeared.
        Seconds(0.6);  // the message has ended: the next repeat shows it again
        (core->*c.use)(true);
        EXPECT_EQ(Got(c.message) - before, 2);
        (core->*c.use)(false);  // a new press replaces the one shown
        EXPECT_EQ(Got(c.message) - before, 3);
        EXPECT_EQ(Out(uiPool, c.message), 1);
        // 33 is the first press, the 30 held repeats, the repeat after the message ended and the
        // last new press.
        if (c.use == &Core::UseFireUlta) EXPECT_EQ(gauge, 33);
        // The listener holds a reference to this pass's gauge, so it has to go before the variable
        // does.
        core->ShockWaveUltaChanged.Clear();
        Seconds(1.2);
    }
}

TEST_F(UltaAbilityTest, SlowMotionDrainsWhileItRunsAndStopsWhenEmpty) {
    task->slowMotionUlta = 1;
    core->UseSlowMotionUlta(false);
    EXPECT_TRUE(log.Contains("[Analytics] Use_SlowMotion_Success"));
    ASSERT_TRUE(core->ultaSlowMotionEffect);
    EXPECT_TRUE(director->slowMore);
    EXPECT_FLOAT_EQ(director->slowMoreTimeScale, ulta.slowMotionTimeScale);
    core->UseSlowMotionUlta(false);  // running: a press changes nothing
    EXPECT_EQ(Got("UltaSlowMotion"), 1);

    // Sums the world's own deltaTime, which shrinks with the time scale. The drain follows game
    // time, so counting frames would give a longer figure.
    double scaled = 0, announcedAt = -1;
    // The frame limit keeps the test from hanging should the effect fail to end.
    for (int frame = 0; frame < 600 && core->ultaSlowMotionEffect; ++frame) {
        StepFlight(kFrame);
        scaled += world.time().deltaTime;
        if (announcedAt < 0 && Got("UltaSlowMotionEnded") > 0) announcedAt = scaled;
        EXPECT_LE(Got("UltaSlowMotionEnded"), 1);
    }
    EXPECT_FALSE(core->ultaSlowMotionEffect);
    EXPECT_EQ(Out(pool, "UltaSlowMotion"), 0);
    EXPECT_FALSE(director->slowMore);
    EXPECT_EQ(task->slowMotionUlta, 0);
    // 1 / slowMotionWasting seconds of game time, the last of them announced.
    EXPECT_NEAR(scaled, 2, 0.05);
    // The charge lasts 2 s of game time and the ending is announced 1 s before it runs out, hence
    // at about 1.
    EXPECT_NEAR(announcedAt, 1, 0.05);
    EXPECT_LT(world.time().timeScale, 0.6f);  // it had eased down towards 0.4
    // Starts a new sum for the refill. Time is still easing back to normal speed during these
    // frames, so the elapsed game time has to be measured again.
    scaled = 0;
    for (int frame = 0; frame < 60; ++frame) {
        StepFlight(kFrame);
        scaled += world.time().deltaTime;
    }
    EXPECT_NEAR(task->slowMotionUlta, ulta.slowMotion * scaled, 1e-4);  // off, it refills over game time
    EXPECT_NEAR(world.time().timeScale, 1, 0.05f);
}

TEST_F(UltaAbilityTest, SlowMotionDoesNotDrainInVideoModeAndEndsWithTheRocket) {
    task->slowMotionUlta = 1;
    core->killedForVideo = true;
    core->UseSlowMotionUlta(false);
    // Three seconds would be more than enough to empty a full charge, so an untouched 1 shows that
    // nothing drained.
    StepFlight(3);
    EXPECT_EQ(task->slowMotionUlta, 1);
    core->StopUltas();
    EXPECT_FALSE(core->ultaSlowMotionEffect);
    EXPECT_FALSE(director->slowMore);
}

TEST_F(UltaAbilityTest, TheSuperReaperWorksFromNinetyPercent) {
    struct Case {
        float charge;
        bool super;
    };
    for (Case c : {Case{0.89f, false}, Case{0.9f, true}}) {
        SCOPED_TRACE(c.charge);
        task->plasmaUlta = c.charge;
        EXPECT_EQ(core->IsSuperReaper(), c.super);
        // Without draining, 0.9 stays on the threshold for the whole second; otherwise it would
        // fall below at once and end the blasts.
        ulta.plasmaWasting = 0;
        int before = Got("SuperReaperExplosion");
        StepFlight(1);
        EXPECT_EQ(reaper->rotation, c.super);
        EXPECT_EQ(core->IsSuperReaperRoutineRunning(), c.super);
        // A blast at once, then one every 0.2 s.
        EXPECT_NEAR(Got("SuperReaperExplosion") - before, c.super ? 5 : 0, 1);
        core->StopSuperReaper();
    }
}

TEST_F(UltaAbilityTest, TheSuperReaperStopsWhenItsChargeFallsOrTheRocketDies) {
    HearRuined();
    task->plasmaUlta = 1;  // 2 s above 0.9 at 0.05 a second
    StepFlight(1);
    AsteroidParticle* asteroid = Asteroid({1.5f, 1.5f});
    // Longer than the 0.2 s between blasts, so at least one goes off while the asteroid is near.
    StepFlight(0.3);
    EXPECT_FALSE(asteroid->gameObject().activeSelf());
    EXPECT_EQ(ruined.size(), 1u);
    EXPECT_EQ(Got("SuperReaperExplosionAnnihilation"), 1);
    // 2.1 s in all: the charge is 1 - 2.1 · 0.05 = 0.895, just under the threshold. The 2 s above
    // it at five blasts a second give the 10 expected below.
    StepFlight(0.8);
    EXPECT_LT(task->plasmaUlta, 0.9f);
    EXPECT_FALSE(core->IsSuperReaperRoutineRunning());
    EXPECT_FALSE(reaper->rotation);
    int blasts = Got("SuperReaperExplosion");
    EXPECT_NEAR(blasts, 10, 1);
    StepFlight(1);
    EXPECT_EQ(Got("SuperReaperExplosion"), blasts);

    // Charged again, so that this time the stop can only come from the rocket's death.
    task->plasmaUlta = 1;
    StepFlight(0.1);
    ASSERT_TRUE(core->IsSuperReaperRoutineRunning());
    task->health = 0;
    StepFlight(0.5);
    EXPECT_FALSE(core->IsSuperReaperRoutineRunning());
}

TEST_F(UltaAbilityTest, ThePartsRideOnTheRocketAtTheSkinsScale) {
    // Puts each part in the state opposite to the one StartUltas must leave, so that no check
    // passes by chance.
    field->gameObject().SetActive(false);
    range->gameObject().SetActive(true);
    cannonRotator->SetActive(true);
    reaper->Kill();
    core->StartUltas();
    EXPECT_TRUE(field->gameObject().activeSelf());
    EXPECT_FALSE(range->gameObject().activeSelf());
    EXPECT_FALSE(cannonRotator->activeSelf());
    EXPECT_TRUE(reaper->trigger->enabled());

    core->skinScaleFactor = 1.5f;
    FireShield();
    FireCannon();
    rocket->transform().SetPosition({4, -2, 0});
    rocket->transform().SetAngle(30);
    core->PlaceUltasOnRocket();
    // The field and the range take the rocket's position, but only the shield and cannon parts
    // below are checked for the skin's scale.
    for (Engine::GameObject* go : {&field->gameObject(), &range->gameObject(), shieldRotator, cannonRotator})
        EXPECT_EQ(go->transform().position(), Engine::Vector3(4, -2, 0)) << go->name();
    EXPECT_FLOAT_EQ(range->transform().angle(), 30);
    for (Engine::GameObject* go : {&core->shieldEffect->gameObject(), shieldRotator, cannonRotator})
        EXPECT_EQ(go->transform().localScale(), Engine::Vector3(1.5f, 1.5f, 1)) << go->name();
}

// All four effects are out together, so a single StopUltas must return each of them and switch off
// the parts. The shield is cut short here, which is why no ShieldEnded may appear.
TEST_F(UltaAbilityTest, AtDeathTheUltasEndAndTheirPartsGoOff) {
    FireShield();
    FireCannon();
    task->slowMotionUlta = 1;
    core->UseSlowMotionUlta(false);
    task->shockWaveUlta = 1;
    core->UseFireUlta(false);
    shieldRotator->SetActive(true);
    Frames();
    core->StopUltas();
    for (const char* family : {"UltaShield", "UltaBullet", "UltaExplosion", "UltaSlowMotion"})
        EXPECT_EQ(Out(pool, family), 0) << family;
    EXPECT_FALSE(field->gameObject().activeSelf());
    EXPECT_FALSE(range->gameObject().activeSelf());
    EXPECT_FALSE(shieldRotator->activeSelf());
    EXPECT_FALSE(cannonRotator->activeSelf());
    EXPECT_FALSE(reaper->trigger->enabled());
    EXPECT_EQ(Got("ShieldEnded"), 0);
}

}  // namespace
