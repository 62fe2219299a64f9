// The plasma collector: what it catches, how long a pull takes, and what a pull delivers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "framework/pool.h"
#include "game/run/reaper.h"
#include "game/run/reaper_effect.h"
#include "game/world/particle.h"
#include "tests/world/ulta_fixture.h"

using namespace Velorin;
using namespace UltaTest;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Every test works on the reaper of the inherited scene. Collected fires when a pull delivers, so
// the list holds names in order of delivery, not in the order the particles were caught.
class ReaperTest : public UltaFixture {
protected:
    ReaperTest() {
        reaper->Collected += [this](Engine::Collider& c) { collected.push_back(c.gameObject().name()); };
    }
    template <class P>
    P* Particle(const std::string& name, Vector2 at) {
        // The object stays inactive until it is placed and has its collider and particle
        // component. Switched on earlier, it could be met half built at the origin, which is
        // inside the collector.
        Engine::GameObject* go = world.CreateObject(name, nullptr, false);
        go->transform().SetPosition(Vector3(at));
        go->AddComponent<Engine::SpriteRenderer>();
        go->AddComponent<Engine::CircleCollider>(0.1f);
        P* p = go->AddComponent<P>();
        go->SetActive(true);
        return p;
    }
    // Looks through the pool's instances of the family and gives the first busy one. A null result
    // therefore means that no pull of that family is running, and the tests use it that way to see
    // that a pull has ended.
    ReaperEffect* PullOut(const char* family) {
        for (const auto* instance : reaper->pool->familyByName.at(family).list)
            if (instance->IsBusy()) return instance->go->GetComponent<ReaperEffect>();
        return nullptr;
    }
    std::vector<std::string> collected;
};

TEST_F(ReaperTest, ACaughtParticleIsCountedOnceWhenItsPullCompletes) {
    auto* plasma = Particle<PlasmaParticle>("Plasma", {1.2f, 0});
    Frames();
    EXPECT_FALSE(plasma->gameObject().activeSelf());  // out of the map at once
    ReaperEffect* pull = PullOut("Reaper");
    ASSERT_NE(pull, nullptr);
    EXPECT_TRUE(collected.empty());
    // By the life formula in the next test, a start 1.2 out gives 0.5 × (0.4 + 0.6 × 1.2 / 1.6) =
    // 0.425 s. The check at 0.3 s falls before the arrival, the one at 0.6 s after it.
    Seconds(0.3);
    EXPECT_TRUE(collected.empty());  // still on its way
    Seconds(0.3);
    EXPECT_EQ(collected, std::vector<std::string>{"Plasma"});
    EXPECT_EQ(PullOut("Reaper"), nullptr);
    Seconds(1);
    EXPECT_EQ(collected.size(), 1u);
}

TEST_F(ReaperTest, APullTakesLongerTheFartherOutItStarts) {
    struct Case {
        float distance;
        float life;  // initMinLifeTime 0.5 × (0.4 + 0.6 × distance / radius 1.6)
    };
    // At the centre the life is 0.5 × 0.4 = 0.2 s, halfway out 0.5 × 0.7 = 0.35 s, and at the rim
    // the full 0.5 s.
    for (Case c : {Case{0, 0.2f}, Case{0.8f, 0.35f}, Case{1.6f, 0.5f}}) {
        SCOPED_TRACE(c.distance);
        // Built at x = 40, well out of reach, then moved before a frame runs, so the catch starts
        // from the exact distance of the case.
        Particle<PlasmaParticle>("Plasma", {40, 0})->transform().SetPosition({0, c.distance, 0});
        Frames();
        ReaperEffect* pull = PullOut("Reaper");
        ASSERT_NE(pull, nullptr);
        EXPECT_NEAR(pull->MinLifeTime(), c.life, 0.01f);
        // The picture starts at the particle and arrives at the rocket.
        Engine::Transform* picture = pull->particleTransform;
        EXPECT_NEAR(picture->position().y, c.distance, 0.02f);
        Seconds(c.life / 2);
        EXPECT_NEAR(picture->position().y, c.distance / 2, 0.1f);
        // The extra 0.1 s lets the pull finish. One still busy here could be taken by PullOut for
        // the pull of the next case.
        Seconds(c.life / 2 + 0.1);
        EXPECT_EQ(PullOut("Reaper"), nullptr);
    }
}

TEST_F(ReaperTest, APullCutShortDeliversNothing) {
    Particle<PlasmaParticle>("Plasma", {1, 0});
    Frames();
    ReaperEffect* pull = PullOut("Reaper");
    ASSERT_NE(pull, nullptr);
    pull->Return();
    // A full second is longer than the 0.5 s a pull from the rim takes, so a late delivery would
    // show up.
    Seconds(1);
    EXPECT_TRUE(collected.empty());
}

TEST_F(ReaperTest, OnlySyringePullsCountAsSyringesInFlight) {
    Particle<PlasmaParticle>("Plasma", {0.5f, 0});
    Frames();
    EXPECT_EQ(reaper->GetSyringeEffectCount(), 0);
    EXPECT_TRUE(core->NoSyringeReaperEffect());
    Particle<SyringeParticle>("Syringe", {0, 1.5f});
    Frames();
    EXPECT_NE(PullOut("SyringeReaper"), nullptr);
    EXPECT_EQ(reaper->GetSyringeEffectCount(), 1);
    // The plasma starts 0.5 out and needs 0.5 × (0.4 + 0.6 × 0.5 / 1.6), about 0.29 s. The syringe
    // starts a frame later and 1.5 out, so at 0.4 s it is still in flight.
    Seconds(0.4);  // the plasma pull ends first
    EXPECT_EQ(collected, std::vector<std::string>{"Plasma"});
    EXPECT_FALSE(core->NoSyringeReaperEffect());
    Seconds(0.3);
    EXPECT_EQ(collected, (std::vector<std::string>{"Plasma", "Syringe"}));
    EXPECT_TRUE(core->NoSyringeReaperEffect());
}

TEST_F(ReaperTest, OnlyPlasmaAndSyringesMeetTheCollector) {
    Frames();
    // Counted after a frame, so contacts the scene already has are left out. Two objects may add
    // just two; one more would mean that something else, such as the collector, had met them.
    int contacts = physics.contactCount();
    auto* asteroid = Particle<AsteroidParticle>("Asteroid", {1.2f, 0});
    Thing("Meteor", {0, 1.2f}, Engine::PhysicsLayer::Meteor);
    Frames(2);
    EXPECT_TRUE(asteroid->gameObject().activeSelf());   // within the collector, clear of the skin
    EXPECT_EQ(physics.contactCount(), contacts + 2);   // the two meet the ulta field only
    EXPECT_EQ(Got("Reaper"), 0);
}

TEST_F(ReaperTest, AKilledReaperCatchesNothingUntilRevived) {
    reaper->Kill();
    auto* plasma = Particle<PlasmaParticle>("Plasma", {1, 0});
    Frames(2);
    EXPECT_TRUE(plasma->gameObject().activeSelf());
    // The plasma lies within reach all along and does not move, so reviving has to pick up what is
    // already inside, not just what enters later.
    reaper->Revive();
    Frames();
    EXPECT_FALSE(plasma->gameObject().activeSelf());
    EXPECT_EQ(Got("Reaper"), 1);
}

TEST_F(ReaperTest, TheRadiusFollowsTheSkinsReaper) {
    Data::ParamsData p;
    p.reaper = 2;
    core->equipedSkinData.prms = p;
    reaper->SetRadius(core->GetReaperRadius());
    // At 3 out, the plasma's near edge is at 2.9, beyond the 1.6 radius of the earlier cases. It
    // is caught only if the skin's value has widened the collector.
    auto* plasma = Particle<PlasmaParticle>("Plasma", {3, 0});
    Frames();
    EXPECT_FALSE(plasma->gameObject().activeSelf());
}

}  // namespace
