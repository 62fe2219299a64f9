/*
 * Lets a pooled blast overlap one object on each of six layers and checks which of them it reports
 * through Collided. The fixture builds a world, its physics and a pool with a single template; the
 * test takes the effect, returns it and takes it again before stepping. The subscriber from the
 * first use must stay silent in the second.
 */
#include "game/world/mine_explosion_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/pool.h"

namespace {

using Engine::PhysicsLayer;
using Velorin::MineExplosionEffect;

struct MineExplosionTest : ::testing::Test {
    MineExplosionTest() {
        world.time().fixedDeltaTime = 1.0f / 60;
        // Created inactive and activated after its configuration is added, so the pool starts with
        // the template in place.
        Engine::GameObject* go = world.CreateObject("Effects", nullptr, false);
        pool = go->AddComponent<Framework::Pool>();
        pool->objectsConfigs.push_back({"MineExplosion", &blast, 1, false});
        go->SetActive(true);
    }
    void Near(PhysicsLayer layer) {
        // The object is named after its layer, so the names gathered later tell which layers were
        // reported.
        Engine::GameObject* go = world.CreateObject(std::string(Engine::LayerName(layer)));
        go->transform().SetPosition({0.5f, 0, 0});
        go->AddComponent<Engine::CircleCollider>(0.5f)->SetLayer(layer);
    }

    // Members are built in this order: physics needs the world. The pool keeps the address of
    // blast, so the template has to live as long as the fixture.
    Engine::World world;
    Engine::Physics physics{world};
    Engine::Template blast{"MineExplosion", true, [](Engine::GameObject& go) {
                               go.AddComponent<Engine::CircleCollider>(2.0f)->SetLayer(PhysicsLayer::MineExplosion);
                               go.AddComponent<MineExplosionEffect>()->maxLifeTime = 5;
                           }};
    Framework::Pool* pool = nullptr;
};

TEST_F(MineExplosionTest, ReportsTheAsteroidsMeteorsAndKitsItCatchesToTheSubscribersOfThisBlast) {
    for (PhysicsLayer layer : {PhysicsLayer::Asteroid, PhysicsLayer::Meteor, PhysicsLayer::Kit, PhysicsLayer::Rocket,
                               PhysicsLayer::Body, PhysicsLayer::Plasma})
        Near(layer);
    auto* effect = pool->Get<MineExplosionEffect>("MineExplosion");
    int stale = 0;
    effect->Collided.Subscribe([&](Engine::GameObject*) { ++stale; });
    // Returned before any step, so the first subscriber has had no contact to report.
    pool->Return(effect);

    auto* again = pool->Get<MineExplosionEffect>("MineExplosion");
    ASSERT_EQ(again, effect);
    std::vector<std::string> caught;
    again->Collided.Subscribe([&](Engine::GameObject* go) { caught.push_back(go->name()); });
    world.Step(1.0 / 60, 2);
    // Sorted because the order in which contacts are reported is not part of the check.
    std::sort(caught.begin(), caught.end());
    EXPECT_EQ(caught, (std::vector<std::string>{"Asteroid", "Kit", "Meteor"}));
    EXPECT_EQ(stale, 0) << "a get clears the subscribers of the previous blast";
}

}  // namespace
