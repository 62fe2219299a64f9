/*
 * Flies pooled bullets through a world with physics and checks their path, what ends them and how
 * they are reused. Fire takes a bullet from the pool and starts it from the ship. The bullet then
 * moves with the frames until it hits something or passes its range, when it shows its effect,
 * hides, and goes back to the pool once its trail has faded. The pool's Got event collects the
 * effects, so tests can check which one appeared and where. Distances and frame counts follow from
 * 60 frames a second and a usual speed of 20.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/world/bullet.h"

using namespace Velorin;
using Engine::PhysicsLayer;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kDt = static_cast<float>(kFrame);

// A bullet template: a small circle on the layer, a picture, a trail and a glow child.
Engine::Template BulletTemplate(const char* name, PhysicsLayer layer, const char* effect, const char* extraLayer = "") {
    // The builder runs after this function has returned, so it has to hold copies of the layer and
    // the name pointers.
    return {name, true, [=](Engine::GameObject& go) {
                go.AddComponent<Engine::CircleCollider>(0.1f)->SetLayer(layer);
                go.AddComponent<Engine::SpriteRenderer>();
                go.AddComponent<Engine::TrailRenderer>()->time = 0.5f;
                go.world().CreateObject("Glow", &go.transform());
                auto* b = go.AddComponent<Bullet>();
                b->bodyCollidingEffectName = effect;
                b->additionalCollidingLayerName = extraLayer;
            }};
}

class BulletTest : public ::testing::Test {
protected:
    BulletTest() {
        // Matching the physics step to the frame keeps collisions in pace with the frame counts
        // used below.
        world.time().fixedDeltaTime = kDt;
        // The pool is created inactive and switched on after its configs are set, so it finds them
        // when it wakes.
        Engine::GameObject* poolGo = world.CreateObject("Pool", nullptr, false);
        pool = poolGo->AddComponent<Framework::Pool>();
        pool->objectsConfigs = {{"Bullet", &rocketBullet, 2}, {"UfoBullet", &ufoBullet, 2},
                                {"Laser", &effect, 2},       {"Green", &effect, 2}};
        poolGo->SetActive(true);
        pool->Got += [this](Framework::Poolable* p) {
            // Bullets come out of the same pool and raise the same event; the cast keeps just the
            // effects.
            if (auto* e = dynamic_cast<Framework::Effect*>(p)) effects.push_back(e);
        };
        ship = world.CreateObject("Ship");
    }

    Bullet* Fire(const char* family, Vector2 from, Vector2 direction, Vector3 shipVelocity = {}, float speed = 20) {
        Bullet* b = pool->Get<Bullet>(family);
        // Without dispersion the bullet flies straight, so its position can be computed. A test
        // that wants a wobble sets it after Fire.
        b->dispersion = {0, 0};
        ship->transform().SetPosition(Vector3(from));
        // The 5 is the ship's top speed. Together with the muzzle speed it gives the full speed of
        // 25 that the trail's length is scaled by.
        b->Init(pool, ship, [shipVelocity] { return shipVelocity; }, 5, Vector3(from), Vector3(direction), speed);
        return b;
    }
    Engine::GameObject* Thing(const char* name, Vector2 at, PhysicsLayer layer) {
        Engine::GameObject* go = world.CreateObject(name);
        go->transform().SetPosition(Vector3(at));
        go->AddComponent<Engine::CircleCollider>(0.5f)->SetLayer(layer);
        return go;
    }
    void Frames(int n = 1) { world.Step(kFrame, n); }

    Engine::World world;
    Engine::Physics physics{world};
    Engine::Template rocketBullet = BulletTemplate("Bullet", PhysicsLayer::Bullet, "Laser", "Ufo");
    Engine::Template ufoBullet = BulletTemplate("UfoBullet", PhysicsLayer::UfoBullet, "Green");
    Engine::Template effect{"Effect", true, [](Engine::GameObject& go) { go.AddComponent<Framework::Effect>(); }};
    Framework::Pool* pool;
    Engine::GameObject* ship;
    std::vector<Engine::Handle<Framework::Effect>> effects;  // in the order shown
};

TEST_F(BulletTest, KeepsTheShootersVelocityFromTheMomentOfFiring) {
    Vector3 shipVelocity{5, 0, 0};
    Frames();  // a frame has a length now
    Bullet* b = pool->Get<Bullet>("Bullet");
    b->dispersion = {0, 0};
    // The velocity is captured by reference, so the test can stop the ship in mid-flight and see
    // whether the bullet asks again.
    b->Init(pool, ship, [&shipVelocity] { return shipVelocity; }, 5, {0, 0, 0}, {0, 1, 0}, 20);
    Frames();  // the frame time Init moved it ahead by is this frame's
    Vector3 start = b->transform().position();
    EXPECT_NEAR(start.x, 5 * kDt * 2, 1e-5f) << "one frame ahead, then one frame of flight";
    shipVelocity = {0, 0, 0};  // the ship stops: the bullet does not care
    // One second of flight: 5 units sideways from the ship's speed at firing and 20 along the
    // line. The relative speed is about 20.6 of the full 25, so the trail time becomes 0.25 /
    // 0.825, about 0.303 s.
    Frames(60);
    Vector3 p = b->transform().position();
    EXPECT_NEAR(p.x - start.x, 5, 1e-3f) << "drifting sideways at 5 units per second";
    EXPECT_NEAR(p.y - start.y, 20, 1e-3f);
    // The trail keeps its length: full relative speed is muzzle plus the ship's top speed.
    EXPECT_NEAR(b->trailRenderer->time, 0.25f / (std::sqrt(20.0f * 20 + 5 * 5) / 25), 1e-5f);
}

TEST_F(BulletTest, WobblesOnlySideways) {
    Bullet* b = Fire("Bullet", {0, 0}, {1, 0});
    b->dispersion = {0.15f, 0.2f};
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames();
        // The bullet flies along x, so a sideways wobble shows up in y and must leave the advance
        // along x exact.
        widest = std::max(widest, std::fabs(b->transform().position().y));
        EXPECT_NEAR(b->transform().position().x, 20 * kDt * (i + 1), 1e-3f) << "along its line at its speed";
    }
    EXPECT_GT(widest, 0);
}

TEST_F(BulletTest, PastItsRangeItShowsItsEffectHidesAndReturnsWhenTheTrailHasFaded) {
    Bullet* b = Fire("Bullet", {0, 0}, {0, 1});
    // At 20 units per second the range is used up after 30 frames: 29 frames reach about 9.7 units
    // and 31 about 10.3.
    b->maxDistance = 10;
    Frames(29);
    EXPECT_FALSE(b->Collided());
    Frames(2);
    ASSERT_TRUE(b->Collided());
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->gameObject().name(), "Laser");
    EXPECT_EQ(effects[0]->transform().position(), b->transform().position()) << "where it ended";
    EXPECT_FALSE(b->spriteRenderer->enabled());
    EXPECT_FALSE(b->circleCollider->enabled());
    EXPECT_FALSE(b->trailRenderer->emitting);
    float trail = b->trailRenderer->time;
    // Half of 25 would be a longer trail; at 20 of 25 the time is 0.25 / 0.8 = 0.3125 s, or 18.75
    // frames. This waits 16 of them, and the next 3 take it past the end.
    Frames(static_cast<int>(trail / kDt) - 2);
    EXPECT_TRUE(b->gameObject().activeSelf()) << "the trail fades first";
    Frames(3);
    EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(BulletTest, EndsOnDiscsAsteroidsMeteorsAndItsAdditionalLayersOnly) {
    struct Case {
        const char* name;
        PhysicsLayer layer;
        bool ends;
        const char* ruined;
    };
    const Case cases[] = {
        {"Planet", PhysicsLayer::Body, true, nullptr},     {"Asteroid", PhysicsLayer::Asteroid, true, "asteroid"},
        {"Comet", PhysicsLayer::Meteor, true, "meteor"},   {"Ufo", PhysicsLayer::Ufo, true, nullptr},
        {"Kit", PhysicsLayer::Kit, false, nullptr},        {"Ring", PhysicsLayer::Proximity, false, nullptr},
        {"Own kind", PhysicsLayer::Bullet, false, nullptr},
    };
    physics.SetLayerMatrix(Engine::LayerMatrix::All());  // every pair meets: the bullet decides
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effects.clear();
        Engine::GameObject* thing = Thing(c.name, {0, 3}, c.layer);
        // The circles touch when the bullet reaches 2.4, in its eighth frame. Twelve frames carry
        // it to 4, so a bullet that nothing stops has passed right through.
        Bullet* b = Fire("Bullet", {0, 0}, {0, 1});
        std::vector<std::string> ruined;
        Engine::Collider* ruinedCollider = nullptr;
        b->AsteroidRuined += [&](Engine::Collider* col) { ruined.push_back("asteroid"), ruinedCollider = col; };
        b->MeteorRuined += [&](Engine::Collider* col) { ruined.push_back("meteor"), ruinedCollider = col; };
        Frames(12);
        EXPECT_EQ(b->Collided(), c.ends);
        EXPECT_EQ(effects.size(), c.ends ? 1u : 0u);
        // Comparing whole lists also catches an event raised twice or the wrong one raised beside
        // the right one.
        EXPECT_EQ(ruined, c.ruined ? std::vector<std::string>{c.ruined} : std::vector<std::string>{});
        if (c.ruined) EXPECT_EQ(ruinedCollider, thing->GetComponent<Engine::Collider>());
        world.Destroy(thing);
        // Returning the bullet and its effect frees them for the next case; each family is
        // configured with a count of 2.
        pool->ReturnAll();
        Frames();
    }
}

TEST_F(BulletTest, OpposingBulletsBothEndEachWithItsEffect) {
    Bullet* mine = Fire("Bullet", {0, 0}, {1, 0});
    Bullet* theirs = Fire("UfoBullet", {2, 0}, {-1, 0});
    // The bullets close in at 40 units per second, so the gap of 1.8 between their edges is gone
    // within three frames.
    Frames(6);
    EXPECT_TRUE(mine->Collided());
    EXPECT_TRUE(theirs->Collided());
    ASSERT_EQ(effects.size(), 2u);
    std::vector<std::string> names = {effects[0]->gameObject().name(), effects[1]->gameObject().name()};
    // Which bullet ends first is not fixed, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Green", "Laser"}));
    for (auto& e : effects)
        EXPECT_EQ(e->transform().position(), (e->gameObject().name() == "Laser" ? mine : theirs)->transform().position())
            << "each where it ended";
}

TEST_F(BulletTest, TakenAgainItIsAFreshBulletWhoseOldListenersAreGone) {
    Bullet* b = Fire("Bullet", {0, 0}, {0, 1});
    int heard = 0;
    b->AsteroidRuined += [&](Engine::Collider*) { ++heard; };
    // The asteroid stays in place for both flights, so the second bullet hits it as well and would
    // call a listener left over from the first.
    Thing("Asteroid", {0, 2}, PhysicsLayer::Asteroid);
    Frames(10);
    ASSERT_EQ(heard, 1);
    EXPECT_GT(b->trailRenderer->positionCount(), 0);
    b->childGo->SetActive(false);  // as an effect of its flight might
    pool->ReturnAll();
    Bullet* again = Fire("Bullet", {0, 0}, {0, 1});
    // The rest of the test means something only if the pool hands out the very same object again.
    ASSERT_EQ(again, b);
    EXPECT_FALSE(again->Collided());
    EXPECT_TRUE(again->circleCollider->enabled());
    EXPECT_TRUE(again->spriteRenderer->enabled());
    EXPECT_TRUE(again->childGo->activeSelf());
    EXPECT_EQ(again->trailRenderer->positionCount(), 0);
    Frames(10);
    EXPECT_TRUE(again->Collided());
    EXPECT_EQ(heard, 1) << "the last flight's listener is not called";
}

}  // namespace
