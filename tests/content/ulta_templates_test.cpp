// The ultas' templates and parts as a run uses them.
#include "content/ulta_templates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/run/cannon_range.h"
#include "game/run/collidable_with_layers.h"
#include "game/run/reaper.h"
#include "game/run/reaper_effect.h"
#include "game/run/rocket_ulta.h"
#include "game/run/rotator.h"
#include "game/run/shield_effect.h"
#include "game/run/shock_wave_effect.h"
#include "game/run/slow_motion_effect.h"
#include "game/run/stopable_ulta_effect.h"
#include "game/screens/aim.h"
#include "game/world/particle.h"

namespace {

using namespace Velorin;
using Engine::GameObject;
using Engine::PhysicsLayer;

// Holds a world with physics and a pool filled with the ulta families. Time moves only when a test
// calls Seconds, so listeners attached before that call miss nothing.
class UltaTemplatesTest : public ::testing::Test {
protected:
    UltaTemplatesTest() {
        // Matches the step that Seconds passes to the world, so frames and physics steps keep the
        // same pace.
        world.time().fixedDeltaTime = 1.0f / 60;
        Content::RegisterUltaTemplates(world);
        // The pool's object starts inactive and is activated only after its families are added, so
        // the pool does not become active without them.
        GameObject* go = world.CreateObject("Pool", nullptr, false);
        pool = go->AddComponent<Framework::Pool>();
        Content::AddUltaFamilies(*pool);
        go->SetActive(true);
    }
    // Adding a half rounds to the nearest whole number of steps instead of cutting down: 2.9 s
    // gives 174 steps and 0.2 s gives 12.
    void Seconds(double s) { world.Step(1.0 / 60, static_cast<int>(s * 60 + 0.5)); }
    // Makes an active object with a circle of radius 0.3 centred on the given point. Distance
    // checks have to allow for that radius.
    GameObject* Thing(const char* name, Engine::Vector2 at, PhysicsLayer layer) {
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition(Engine::Vector3(at));
        go->AddComponent<Engine::CircleCollider>(0.3f)->SetLayer(layer);
        return go;
    }

    // Declared first because physics is built on it, and members are destroyed in reverse order,
    // so the world outlives physics.
    Engine::World world;
    Engine::Physics physics{world};
    Engine::LogCapture log;
    Framework::Pool* pool = nullptr;
};

// Written as a function template so that Has<T> can be stored directly as a predicate in the table
// of cases.
template <class T>
bool Has(GameObject& go) {
    return go.GetComponent<T>() != nullptr;
}

TEST_F(UltaTemplatesTest, EveryFamilyIsWhatTheRunTakesItForAndEndsAsItShould) {
    struct Case {
        const char* name;
        std::function<bool(GameObject&)> is;
        bool endsByItself;  // within 2 s
    };
    // One row per family: the component the run looks for, and whether the object ends without
    // being told to. SuperReaperExplosion needs a lambda because two components must sit on the
    // same object.
    const Case cases[] = {
        {"UltaShield", Has<ShieldEffect>, true},  // its own minimum life, until SetLifeTime says otherwise
        {"UltaShieldAnnihilation", Has<Framework::Effect>, true},
        {"UltaExplosion", Has<ShockWaveEffect>, true},
        {"UltaExplosionAnnihilation", Has<Framework::Effect>, true},
        {"UltaBullet", Has<StopableUltaEffect>, false},
        {"BulletShoot", Has<Framework::Effect>, true},
        {"UltaSlowMotion", Has<SlowMotionEffect>, false},
        {"UltaSlowMotionEnded", Has<Framework::Effect>, true},
        {"SuperReaperExplosion", [](GameObject& go) { return Has<UltaEffect>(go) && Has<Framework::Effect>(go); },
         true},
        {"SuperReaperExplosionAnnihilation", Has<Framework::Effect>, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Objects are not handed back to the pool, so the two families that do not end by
        // themselves stay active while the later rows run.
        GameObject* go = pool->Get(c.name);
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(c.is(*go));
        Seconds(2);
        // A finished effect is recognised by its object being inactive, so the expected value is
        // the opposite of endsByItself.
        EXPECT_EQ(go->activeSelf(), !c.endsByItself);
    }
    EXPECT_FALSE(log.ContainsError(""));
}

TEST_F(UltaTemplatesTest, TheShieldLivesItsTimeAndTheShockWaveReachesItsRadius) {
    auto* shield = pool->Get<ShieldEffect>("UltaShield");
    // Three seconds is longer than the two within which the table above expects an untouched
    // shield to end, so being active at 2.9 s shows that the set time counts. The second check
    // comes at 3.1 s.
    shield->SetLifeTime(3);
    Seconds(2.9);
    EXPECT_TRUE(shield->gameObject().activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(shield->gameObject().activeSelf());

    // With the wave's radius at 8, measured from the origin, Far spans 7.2 to 7.8 and lies wholly
    // inside. Beyond starts at 8.7, so even its nearest edge stays out of reach.
    GameObject* far = Thing("Far", {7.5f, 0}, PhysicsLayer::Asteroid);
    GameObject* beyond = Thing("Beyond", {-9, 0}, PhysicsLayer::Asteroid);
    auto* wave = pool->Get<ShockWaveEffect>("UltaExplosion");
    wave->SetRadius(8);
    std::vector<std::string> hit;
    // Attached before the first step after Get, so no contact is missed. Names are appended as
    // they come, and the exact comparison below would therefore also fail if Far were reported
    // twice.
    wave->collidableWithLayers->Collided += [&](GameObject* go) { hit.push_back(go->name()); };
    Seconds(1);
    EXPECT_EQ(hit, std::vector<std::string>{"Far"});
    (void)far;
    (void)beyond;
}

TEST_F(UltaTemplatesTest, ThePartsMeetWhatTheyAreFor) {
    GameObject* rocket = world.CreateObject("Rocket");
    // The reaper is a child of the rocket's object and is built while inactive, then switched on
    // complete. The range, the field and the decorations follow the same order.
    GameObject* reaperGo = world.CreateObject("Reaper", &rocket->transform(), false);
    Content::BuildReaper(*reaperGo);
    reaperGo->SetActive(true);
    GameObject* rangeGo = world.CreateObject("CannonRange", nullptr, false);
    Content::BuildCannonRange(*rangeGo);
    rangeGo->SetActive(true);
    GameObject* fieldGo = world.CreateObject("UltaField", nullptr, false);
    Content::BuildUltaField(*fieldGo);
    fieldGo->SetActive(true);
    // Both builders have the same signature, so one loop can run them, and each must leave a
    // Rotator on the object.
    for (auto build : {Content::BuildShieldDecoration, Content::BuildCannonDecoration}) {
        GameObject* go = world.CreateObject("Decoration", nullptr, false);
        build(*go);
        go->SetActive(true);
        EXPECT_NE(go->GetComponent<Rotator>(), nullptr);
    }

    int collected = 0, passed = 0;
    auto* reaper = reaperGo->GetComponent<Reaper>();
    // The listeners are attached before any step, so the counts cover everything that happens from
    // the first contact on.
    reaper->Collected += [&](Engine::Collider&) { ++collected; };
    fieldGo->GetComponent<RocketUlta>()->EndCharging += [&](GameObject*) { ++passed; };

    // Assembled while inactive, so the collider, renderer and particle are all present when it is
    // switched on, one unit from the reaper.
    GameObject* plasma = world.CreateObject("Plasma", nullptr, false);
    plasma->transform().SetPosition({1, 0, 0});
    plasma->AddComponent<Engine::SpriteRenderer>();
    plasma->AddComponent<Engine::CircleCollider>(0.1f);
    plasma->AddComponent<PlasmaParticle>();
    plasma->SetActive(true);
    GameObject* asteroid = Thing("Asteroid", {0, 10}, PhysicsLayer::Asteroid);
    Seconds(1);
    EXPECT_EQ(collected, 1);
    auto* range = rangeGo->GetComponent<CannonRange>();
    // Must stop the test on failure, because the next line dereferences the first target. A size
    // of exactly one also shows that the plasma is not taken for a target.
    ASSERT_EQ(range->targets.size(), 1u);
    EXPECT_NE(range->targets.begin()->second.aim.Get(), nullptr);
    // SetPosition jumps rather than travels, so each place gets 0.1 s, or six steps, for physics
    // to notice the overlap and then its end. Without the first wait the asteroid would never have
    // been seen inside the field.
    asteroid->transform().SetPosition({3, 0, 0});  // through the field and out
    Seconds(0.1);
    asteroid->transform().SetPosition({40, 0, 0});
    Seconds(0.1);
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(log.ContainsError(""));
}

}  // namespace
