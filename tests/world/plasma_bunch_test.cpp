/*
 * Follows a bunch of plasma particles from the pool and back. Get takes the bunch out and Init
 * starts it with a delay, a lifetime, a predicate and a camera; after the delay the particles move
 * out to their homes around the centre. The bunch goes back to the pool in one of two ways: some
 * time after all its particles were picked up, which it reports through Collected, or without a
 * report once its lifetime is over. The fixture registers a single bunch, so each use gets the
 * same object and shows what the last one left behind.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "framework/pool.h"
#include "game/world/plasma_bunch.h"
#include "tests/world/world_fixture.h"

using namespace Velorin;
using namespace WorldTest;
using Engine::Vector3;

namespace {

class PlasmaBunchTest : public WorldFixture {
protected:
    PlasmaBunchTest() {
        pool = world.CreateObject("Pool")->AddComponent<Framework::Pool>();
        Engine::GameObject* go = world.CreateObject("PlasmaBunch", nullptr, false);
        go->AddComponent<Engine::CircleCollider>(1.5f);
        go->AddComponent<Engine::SpriteRenderer>();
        // The particles' local positions at this point are their homes, each 1 from the centre, to
        // which they must be back after a return.
        for (Vector3 home : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(-1, 0, 0)})
            MakeParticle<PlasmaParticle>(world, "P", home.xy(), &go->transform());
        bunch = go->AddComponent<PlasmaBunch>();
        bunch->radius = 1.5f;
        bunch->angularVelocity = {10, 20};
        go->SetActive(true);  // made as a pool makes it: awake, then put away
        go->SetActive(false);
        pool->Register(go);
        camera = world.CreateObject("Camera")->AddComponent<Engine::Camera>();
        camera->transform().SetLocalPosition({0, 0, -10});
    }
    // The pool must hand out the fixture's own bunch, as the tests go on through that pointer. A
    // failed ASSERT leaves only this helper, not the calling test.
    void Get() { ASSERT_EQ(pool->Get<PlasmaBunch>("PlasmaBunch"), bunch); }
    bool Out() const { return pool->IsGot("PlasmaBunch"); }
    // The true includes inactive objects; without it, particles that are waiting or picked up
    // would be missing.
    std::vector<Particle*> Particles() const {
        return bunch->gameObject().GetComponentsInChildren<Particle>(true);
    }

    Framework::Pool* pool;
    PlasmaBunch* bunch;
    Engine::Camera* camera;
};

TEST_F(PlasmaBunchTest, StartsAfterItsDelayAndParticlesBecomeCollectablePast70Percent) {
    EXPECT_EQ(bunch->CircleCollider()->radius(), 1.5f);
    EXPECT_FALSE(bunch->CircleCollider()->enabled());  // placement only
    EXPECT_FLOAT_EQ(bunch->spriteRenderer->size.x, 3);
    Get();
    for (Particle* p : Particles()) EXPECT_FALSE(p->gameObject().activeSelf());
    bunch->Init(1, -1, {}, nullptr);
    // 0.9 seconds is still within the delay of 1, and the 0.2 that follow carry it past.
    Seconds(0.9);
    EXPECT_FALSE(bunch->initialized);
    for (Particle* p : Particles()) EXPECT_FALSE(p->gameObject().activeSelf());
    Seconds(0.2);
    ASSERT_TRUE(bunch->initialized);
    // The speed is drawn between the 10 and 20 set in the fixture. Only its size is checked, as
    // the bunch may turn either way.
    EXPECT_GE(std::fabs(bunch->sampledAngularVelocity), 10);
    EXPECT_LE(std::fabs(bunch->sampledAngularVelocity), 20);
    ASSERT_EQ(bunch->particlesLifes.size(), 3u);
    bool sawDisabled = false, sawEnabled = false;
    for (int frame = 0; frame < 240; ++frame) {
        Frames();
        for (auto& [particle, life] : bunch->particlesLifes) {
            ASSERT_TRUE(particle->gameObject().activeSelf());
            // posCoef is the particle's progress from the centre to its home. The collider must be
            // on exactly while this is above 0.7, and the two flags make sure the loop saw both
            // sides of that limit.
            ASSERT_EQ(life.collider->enabled(), life.posCoef > 0.7f) << frame << " " << life.posCoef;
            (life.collider->enabled() ? sawEnabled : sawDisabled) = true;
        }
    }
    EXPECT_TRUE(sawDisabled);
    EXPECT_TRUE(sawEnabled);
    // Home plus the noise displacement, in the bunch's turning frame.
    auto& [first, life] = bunch->particlesLifes.front();
    Vector3 local = first->transform().localPosition();
    // The position was computed before the frame moved the noise on, so one step of speed times
    // frame length is taken off again. The 1 is the first particle's home x.
    EXPECT_NEAR(local.x, 1 + Engine::PerlinNoise(life.noiseX.x - bunch->speed * float(kFrame), life.noiseX.y),
                1e-3f);
}

TEST_F(PlasmaBunchTest, AnEmptiedBunchReportsOnceItsParticlesAreHomeAndReturnsFiveSecondsLater) {
    Get();
    int collected = 0;
    // Runs at the moment of the report, and so checks that even hidden particles were first
    // brought all the way home.
    bunch->Collected.Subscribe([&](Framework::Poolable* p) {
        EXPECT_EQ(p, bunch);
        ++collected;
        for (auto& [particle, life] : bunch->particlesLifes)
            EXPECT_TRUE(Engine::Mathf::Approximately(life.posCoef, 1));
    });
    bunch->Init(0, -1, {}, nullptr);
    while (bunch->particlesLifes.empty() || bunch->particlesLifes[0].second.posCoef < 0.75f) Frames();
    // At 0.75 the particles are past the limit for being collected but not yet home, so the report
    // has to wait for the rest of the way.
    for (Particle* p : Particles()) p->gameObject().SetActive(false);  // all picked up while moving out
    Frames(30);
    EXPECT_EQ(collected, 0);
    for (int i = 0; i < 600 && collected == 0; ++i) Frames();
    ASSERT_EQ(collected, 1);
    // 4.9 and then 0.2 seconds enclose the five-second wait between the report and the return.
    Seconds(4.9);
    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(Out());
    Seconds(0.2);
    EXPECT_FALSE(Out());
    for (Particle* p : Particles()) EXPECT_EQ(p->transform().localPosition(), bunch->initPositions[p]);

    // A new use starts clean: the old subscriber hears nothing.
    Get();
    // The flags of the last use must be cleared by now, or the bunch would count as started, or go
    // back, before its new Init.
    EXPECT_FALSE(bunch->initialized);
    EXPECT_FALSE(bunch->plannedToReturn);
    bunch->Init(0, -1, {}, nullptr);
    Frames(2);
    for (Particle* p : Particles()) p->gameObject().SetActive(false);
    // Long enough for the emptied bunch to report again; the count stays 1 because the old
    // subscription ended with the first use.
    Seconds(10);
    EXPECT_EQ(collected, 1);
}

TEST_F(PlasmaBunchTest, ALimitedBunchLeavesOnlyPastItsLifetimeUnseenAndWhileThePredicateHolds) {
    bool noReaper = true;
    struct Case {
        const char* name;
        float lifeTime;
        bool withPredicate;
        bool expires;
    };
    // A lifetime of -1 means no limit, and without a predicate even a limited bunch stays. Only a
    // lifetime together with a predicate that holds lets it go.
    for (Case c : {Case{"unlimited", -1, true, false}, Case{"no predicate", 2, false, false},
                   Case{"limited", 2, true, true}}) {
        SCOPED_TRACE(c.name);
        Get();
        int collected = 0;
        bunch->Collected.Subscribe([&](Framework::Poolable*) { ++collected; });
        // Keeps the bunch out of view, so that visibility is not what holds it back in these
        // cases.
        camera->transform().SetLocalPosition({1000, 0, -10});  // looking elsewhere
        bunch->Init(0, c.lifeTime,
                    c.withPredicate ? std::function<bool()>([&] { return noReaper; }) : nullptr, camera);
        Seconds(1.5);
        EXPECT_TRUE(Out());
        Seconds(30);
        EXPECT_EQ(Out(), !c.expires);
        // Leaving by age is not a collection, so subscribers hear nothing.
        EXPECT_EQ(collected, 0);
        // A bunch that stayed has to be put back by hand, or the next Get would not find it in the
        // pool.
        if (Out()) pool->Return(bunch);
    }

    // Past its lifetime it stays while on screen or while the reaper holds a syringe.
    Get();
    camera->transform().SetLocalPosition({0, 0, -10});
    bunch->Init(
        0, 2, [&] { return noReaper; }, camera);
    Seconds(3);
    EXPECT_TRUE(Out());
    // Trades one obstacle for the other: now unseen, but the predicate no longer holds. Once it
    // holds again, a single frame is enough to send the bunch back.
    camera->transform().SetLocalPosition({1000, 0, -10});
    noReaper = false;
    Seconds(1);
    EXPECT_TRUE(Out());
    noReaper = true;
    Frames();
    EXPECT_FALSE(Out());
}

}  // namespace
