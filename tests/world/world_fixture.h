#pragma once
// A world with the trigger physics, stepped by 60 frames a second, and builders for small maps: bodies
// with a disc and a ring, belts of particles around them.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "game/world/entity.h"
#include "game/world/particle.h"
#include "game/world/particle_belt.h"

namespace WorldTest {

constexpr double kFrame = 1.0 / 60;

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() {
        world.time().fixedDeltaTime = static_cast<float>(kFrame);
        world.screen().width = 400;
        world.screen().height = 800;
    }
    void Frames(int n = 1) { world.Step(kFrame, n); }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

    Engine::World world;
    Engine::Physics physics{world};
};

// An object with a circle on the layer.
inline Engine::GameObject* Circle(Engine::World& world, const std::string& name, Engine::Vector2 at,
                                  float radius, Engine::PhysicsLayer layer,
                                  Engine::Transform* parent = nullptr) {
    Engine::GameObject* go = world.CreateObject(name, parent);
    go->transform().SetLocalPosition(Engine::Vector3(at));
    go->AddComponent<Engine::CircleCollider>(radius)->SetLayer(layer);
    return go;
}

// A particle of type T: a picture and a circle, built inactive under parent.
template <class T>
T* MakeParticle(Engine::World& world, const std::string& name, Engine::Vector2 at,
                Engine::Transform* parent) {
    Engine::GameObject* go = world.CreateObject(name, parent, false);
    go->transform().SetLocalPosition(Engine::Vector3(at));
    go->AddComponent<Engine::SpriteRenderer>();
    go->AddComponent<Engine::CircleCollider>(0.25f);
    T* p = go->AddComponent<T>();
    go->SetActive(true);
    return p;
}

// A body with its disc ("Body") and ring ("Proximity") as the first children, and an identity gravity
// curve over [-1, 2], so the field is maxGravity times the curve's argument.
inline Velorin::Entity* MakeBody(Engine::World& world, const std::string& name, Engine::Vector2 at,
                                 float bodyRadius = 1, Engine::Transform* parent = nullptr) {
    Engine::GameObject* go = world.CreateObject(name, parent, false);
    go->transform().SetLocalPosition(Engine::Vector3(at));
    for (auto [child, layer] : {std::pair{"Body", Engine::PhysicsLayer::Body},
                                std::pair{"Proximity", Engine::PhysicsLayer::Proximity}}) {
        Engine::GameObject* c = Circle(world, child, {}, 0.5f, layer, &go->transform());
        c->AddComponent<Engine::SpriteRenderer>();
    }
    auto* e = go->AddComponent<Velorin::Entity>();
    e->bodyRadius = bodyRadius;
    e->gravityCurve = Engine::AnimationCurve::Linear(-1, -1, 2, 2);
    return e;
}

// A belt of type B under parent with count particles of type P laid out counter-clockwise from +x, built
// inactive and activated last (so it collects them at creation).
template <class B, class P = Velorin::PlasmaParticle>
B* MakeBelt(Engine::World& world, Engine::Transform& parent, int count, float radius,
            const std::string& name = "Belt", bool activate = true) {
    Engine::GameObject* go = world.CreateObject(name, &parent, false);
    for (int i = 0; i < count; ++i) {
        Engine::Vector2 at = Engine::Vector2::FromAngle(360.0f * i / count) * radius;
        MakeParticle<P>(world, std::to_string(i + 1), at, &go->transform());
    }
    B* belt = go->AddComponent<B>();
    belt->count = count;
    belt->radius = radius;
    if (activate) go->SetActive(true);
    return belt;
}

}  // namespace WorldTest
