// A busy trigger scene stepped through the engine's physics, against the same bodies stepped by bare
// Box2D in the same run: 1,700 circles at rest (belts of plasma and asteroids, planets' discs and rings)
// and 300 moving ones (meteors, kits, bullets), radii 0.3 to 1, all 300 teleported every step, the game's
// layer matrix on. Each iteration times one step of each; "ratio" is engine / bare.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <random>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace {

using Engine::PhysicsLayer;

// Each belt holds 1700 / 17 = 100 resting circles. As 17 shares no factor with the five layer
// slots of MakeScene, every belt gets the same mix, 20 circles from each slot.
constexpr int kResting = 1700, kMoving = 300, kBelts = 17;
constexpr float kHalfSide = 60, kStep = 1.0f / 60;
constexpr int kPositionFrames = 64;  // the movers' places cycle through this many precomputed steps

struct Body {
    float x, y, radius;
    PhysicsLayer layer;
};

struct Scene {
    std::vector<Body> resting, moving;
    // One flat array, frame after frame: mover m of frame f stands at f * kMoving + m, 64 x 300 =
    // 19,200 places in all.
    std::vector<Engine::Vector2> places;  // kPositionFrames x kMoving
};

// The fixed seed gives the same scene on every run, and both sides are built from the one result.
// The places are drawn here so that no random numbers are drawn inside the timed steps.
Scene MakeScene() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-kHalfSide, kHalfSide), radius(0.3f, 1.0f);
    const PhysicsLayer restingLayers[] = {PhysicsLayer::Plasma, PhysicsLayer::Asteroid, PhysicsLayer::Plasma,
                                          PhysicsLayer::Body, PhysicsLayer::Proximity};
    const PhysicsLayer movingLayers[] = {PhysicsLayer::Meteor, PhysicsLayer::Kit, PhysicsLayer::Bullet,
                                         PhysicsLayer::UfoBullet, PhysicsLayer::Rocket};
    Scene s;
    for (int i = 0; i < kResting; ++i) s.resting.push_back({pos(rng), pos(rng), radius(rng), restingLayers[i % 5]});
    for (int i = 0; i < kMoving; ++i) s.moving.push_back({pos(rng), pos(rng), radius(rng), movingLayers[i % 5]});
    for (int i = 0; i < kPositionFrames * kMoving; ++i) s.places.push_back({pos(rng), pos(rng)});
    return s;
}

// Counts what it hears, as a game component would react.
struct Listener : Engine::Component {
    long* heard;
    explicit Listener(long* h) : heard(h) {}
    void OnTriggerEnter(Engine::Collider&) override { ++*heard; }
    void OnTriggerExit(Engine::Collider&) override { ++*heard; }
};

struct EngineScene {
    explicit EngineScene(const Scene& s) {
        world.time().fixedDeltaTime = kStep;
        std::vector<Engine::Transform*> belts;
        for (int i = 0; i < kBelts; ++i) belts.push_back(&world.CreateObject("Belt")->transform());
        auto add = [&](const Body& b, Engine::Transform* parent) {
            Engine::GameObject* go = world.CreateObject("B", parent);
            go->transform().SetPosition({b.x, b.y, 0});
            go->AddComponent<Engine::CircleCollider>(b.radius)->SetLayer(b.layer);
            go->AddComponent<Listener>(&heard);
            return go;
        };
        for (size_t i = 0; i < s.resting.size(); ++i) add(s.resting[i], belts[i % kBelts]);
        for (const Body& b : s.moving) movers.push_back(&add(b, nullptr)->transform());
    }
    void Step(const Engine::Vector2* places) {
        // Movers have no parent, so their local position is also their world position.
        for (size_t i = 0; i < movers.size(); ++i) movers[i]->SetLocalPosition(Engine::Vector3(places[i]));
        // Physics is stepped directly, not through the world's own step, so other world work stays
        // out of the comparison.
        physics.FixedStep(kStep);
    }
    // The order of these members matters: physics takes a reference to world, so world must be
    // built before it and destroyed after it.
    Engine::World world;
    Engine::Physics physics{world};
    std::vector<Engine::Transform*> movers;
    long heard = 0;
};

struct BareScene final : b2ContactListener {
    explicit BareScene(const Scene& s) : b2(b2Vec2(0, 0)) {
        b2.SetContactListener(this);
        b2.SetContinuousPhysics(false);
        Engine::LayerMatrix matrix = Engine::LayerMatrix::Game();
        auto add = [&](const Body& b, b2BodyType type) {
            b2BodyDef bd;
            bd.type = type;
            bd.position.Set(b.x, b.y);
            bd.allowSleep = false;
            b2Body* body = b2.CreateBody(&bd);
            b2CircleShape shape;
            shape.m_radius = b.radius;
            b2FixtureDef fd;
            // CreateFixture clones the shape, so this local one may go when the lambda returns.
            fd.shape = &shape;
            // Sensors report contacts but get no collision response, so the movers stay where
            // SetTransform puts them.
            fd.isSensor = true;
            // Box2D pairs two fixtures only if the mask of each holds the category bit of the
            // other. Its filter fields are 16 bits wide, so a layer bit above those would be lost
            // in the cast.
            fd.filter.categoryBits = static_cast<uint16_t>(Engine::MaskOf(b.layer));
            fd.filter.maskBits = static_cast<uint16_t>(matrix.MaskFor(b.layer));
            body->CreateFixture(&fd);
            return body;
        };
        // Box2D makes no contact between two static bodies, so resting circles pair with movers
        // but not with each other.
        for (const Body& b : s.resting) add(b, b2_staticBody);
        for (const Body& b : s.moving) movers.push_back(add(b, b2_dynamicBody));
    }
    void BeginContact(b2Contact*) override { ++heard; }
    void EndContact(b2Contact*) override { ++heard; }
    void Step(const Engine::Vector2* places) {
        for (size_t i = 0; i < movers.size(); ++i) movers[i]->SetTransform(b2Vec2(places[i].x, places[i].y), 0);
        // One velocity and one position iteration are enough, as sensors give the solver no
        // contacts to resolve.
        b2.Step(kStep, 1, 1);
    }
    b2World b2;
    std::vector<b2Body*> movers;
    long heard = 0;
};

void BM_BusyTriggerStep(benchmark::State& state) {
    Scene scene = MakeScene();
    EngineScene ours(scene);
    BareScene bare(scene);
    int frame = 0;
    // Follows frame by reference. The first timed frame is 120, and 120 % 64 = 56, so it reads the
    // 300 places from index 56 * 300 = 16,800.
    auto places = [&] { return &scene.places[static_cast<size_t>(frame % kPositionFrames) * kMoving]; };
    for (; frame < 120; ++frame) {  // two seconds: the resting bodies have gone to sleep
        ours.Step(places());
        bare.Step(places());
    }
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, bareSeconds = 0;
    long steps = 0;
    for (auto _ : state) {
        const Engine::Vector2* p = places();
        auto t0 = Clock::now();
        ours.Step(p);
        // This reading ends the engine's span and starts the bare one, so nothing falls between
        // the two.
        auto t1 = Clock::now();
        bare.Step(p);
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++steps;
        ++frame;
    }
    state.counters["engine_ms"] = steps ? oursSeconds * 1e3 / steps : 0;
    state.counters["bare_ms"] = steps ? bareSeconds * 1e3 / steps : 0;
    state.counters["ratio"] = bareSeconds > 0 ? oursSeconds / bareSeconds : 0;
    // Both totals include the 120 warm-up steps. This one counts calls on components and the next
    // counts contact callbacks, so the two need not agree.
    state.counters["engine_hooks"] = static_cast<double>(ours.heard);
    state.counters["bare_events"] = static_cast<double>(bare.heard);
    state.counters["contacts"] = ours.physics.contactCount();
}
BENCHMARK(BM_BusyTriggerStep)->Unit(benchmark::kMillisecond);

}  // namespace
