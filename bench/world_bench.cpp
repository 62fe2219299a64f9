// A busy mission map, headless (no drawing): every belt turning, the nine rains at their full count, the
// UFO chasing a target that circles the map, and 50 bullets in flight. Each iteration is one whole world
// frame (updates, routines, navigation, physics). In the same run, the same circles are stepped by bare
// Box2D: sensors on dynamic bodies with the game's layer filtering, the moving ones teleported to the
// places the world gave them, one step per frame. "ratio" is the world frame over the bare step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/heavy_rain.h"
#include "content/mission_map.h"
#include "content/sprite_sets.h"
#include "engine/engine.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/run/core.h"
#include "game/world/bullet.h"
#include "game/world/meteor_rain.h"
#include "game/world/mission.h"
#include "game/world/nav_mesh.h"
#include "game/world/ufo.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
constexpr float kStep = 1.0f / 60;
constexpr int kBullets = 50;
constexpr int kRecorded = 120;  // frames of places the bare scene replays

// The core's object is built switched off, wired up, and only then switched on; the pool, the
// rains, the mesh and the UFO are started after that. Frame then plays the part of the rest of the
// game: it moves the target, fires the bullets and steps the world once.
struct BusyWorld {
    BusyWorld() {
        // The fixed step equals the frame step, to keep the world at one physics step a frame, as
        // the bare scene has.
        world.time().fixedDeltaTime = kStep;
        world.screen().width = 540;
        world.screen().height = 960;
        Content::BuildSpriteSet(*world.CreateObject("Planets"), "Planets");
        auto data = std::make_shared<Velorin::Data::BalanceData>();
        data->rotations = Velorin::Data::RotationsData{true, 1};
        Velorin::Data::UfoData ufoData;
        ufoData.speed = 6.5f;
        ufoData.stopingDistance = 7;
        ufoData.acceleration = 10;
        ufoData.stopingAcceleration = 4;
        ufoData.shoot = Velorin::Data::UfoShootData{"1.4,2.6", "0.3,0.8", 16};
        data->ufo = ufoData;
        balance = data;
        Engine::GameObject* coreGo = world.CreateObject("Core", nullptr, false);
        core = coreGo->AddComponent<Velorin::Core>();
        map = Content::BuildMissionMap(*coreGo);
        mission = map->GetComponent<Velorin::Mission>();
        navMesh = map->GetComponentInChildren<Velorin::NavMesh>(true);
        ufo = map->GetComponentInChildren<Velorin::Ufo>(true);
        // All three must hold the balance data before the core's object is switched on below.
        for (Velorin::RichNotified* n : std::initializer_list<Velorin::RichNotified*>{mission, navMesh, ufo}) n->balanceData = balance;
        ufo->core = core;
        rocket = world.CreateObject("Rocket");
        rocket->AddComponent<Engine::CircleCollider>(0.4f)->SetLayer(Engine::PhysicsLayer::Rocket);
        task = std::make_shared<Velorin::Core::RocketTask>();
        task->rocket = rocket;
        task->score = 100;
        core->rocketTask = task;
        navMesh->rocket = rocket;
        coreGo->SetActive(true);
        pool = core->GetPool();
        mission->GetMaxScore();
        auto rains = Content::MissionRains(*map);
        for (size_t i = 0; i < rains.size(); ++i) {
            // Rains and counts are paired by index, so the table needs an entry for each rain, in
            // the order MissionRains returns them.
            rains[i]->Init(Bench::HeavyRain(Bench::kHeavyRainCounts[i]));
            rains[i]->Restart();
            rains[i]->Play(true);
        }
        navMesh->gameObject().SetActive(true);
        navMesh->Restart();
        ufo->gameObject().SetActive(true);
        ufo->Restart();
    }

    // The target circles the map; bullets are topped up to kBullets, fired from the UFO in every direction.
    void Frame() {
        t += kStep;
        // The angle is in degrees: 12 a second on a radius of 24 is one full circle in 30 seconds.
        Vector2 p = Vector2::FromAngle(t * 12) * 24;
        // The derivative of the position above: it points 90 degrees ahead of the radius, with a
        // length of 24 * 12 * pi / 180, about 5.03 units a second. Change the radius or the
        // turning speed in both lines, or the velocity will no longer match the motion.
        Vector2 v = Vector2::FromAngle(t * 12 + 90) * (24 * 12 * Engine::kDeg2Rad);
        rocket->transform().SetPosition(Vector3(p));
        task->velocity = Vector3(v);
        while (flying.size() < kBullets) {
            // The kind follows the number in flight, not the shot count: an empty list starts with
            // "UfoBullet" and then alternates, while a single gap at 49 is filled with "Bullet".
            // If the pool gives none, the frame goes on with fewer.
            auto* b = pool->Get<Velorin::Bullet>(flying.size() % 2 ? "Bullet" : "UfoBullet");
            if (!b) break;
            // 37 shares no factor with 360, so 360 shots pass before a direction repeats; shot 10
            // is at 370 degrees, which is 10.
            Vector2 dir = Vector2::FromAngle(static_cast<float>(shots++) * 37);
            b->Init(pool, &ufo->gameObject(), [] { return Vector3(); }, 6, ufo->transform().position(), Vector3(dir), 15);
            flying.emplace_back(b);
        }
        world.Step(kStep);
        // Bullets that are gone or have hit leave the list after the step and are replaced at the
        // start of the next frame, so the list may hold fewer than kBullets between frames.
        std::erase_if(flying, [](const Engine::Handle<Velorin::Bullet>& b) { return !b || b->Collided(); });
    }

    Engine::World world;
    // Built from the world, so it must stay declared after it; it is then also destroyed first.
    Engine::Physics physics{world};
    Engine::Navigation* navigation = nullptr;
    std::shared_ptr<const Velorin::Data::BalanceData> balance;
    Velorin::Core* core;
    Engine::GameObject* map;
    Velorin::Mission* mission;
    Velorin::NavMesh* navMesh;
    Velorin::Ufo* ufo;
    Engine::GameObject* rocket;
    std::shared_ptr<Velorin::Core::RocketTask> task;
    Framework::Pool* pool;
    std::vector<Engine::Handle<Velorin::Bullet>> flying;
    float t = 0;
    int shots = 0;
};

// The world's circles (and the area's capsule) as bare Box2D sensors, replaying recorded places.
struct BareScene final : b2ContactListener {
    // Copies the colliders as they stand at this moment, so the busy world has to be warmed up
    // before. The scene registers its own address as the listener and must stay where it was
    // built.
    explicit BareScene(BusyWorld& busy) : b2(b2Vec2(0, 0)) {
        b2.SetContactListener(this);
        b2.SetContinuousPhysics(false);
        Engine::LayerMatrix matrix = Engine::LayerMatrix::Game();
        std::vector<Engine::Collider*> all = busy.core->gameObject().GetComponentsInChildren<Engine::Collider>();
        // The rocket was created outside the core's object, so the search above does not reach it.
        all.push_back(busy.rocket->GetComponent<Engine::Collider>());
        for (Engine::Collider* c : all) {
            if (!c->IsTracked()) continue;
            // colliders and bodies grow together, one each per tracked collider; Record and Step
            // rely on the shared index.
            colliders.push_back(c);
            b2BodyDef bd;
            // Box2D makes no contact between two bodies unless at least one of them is dynamic.
            bd.type = b2_dynamicBody;
            bd.gravityScale = 0;
            Vector2 at = c->worldCenter();
            bd.position.Set(at.x, at.y);
            b2Body* body = b2.CreateBody(&bd);
            b2FixtureDef fd;
            fd.isSensor = true;
            fd.filter.categoryBits = static_cast<uint16_t>(Engine::MaskOf(c->layer()));
            fd.filter.maskBits = static_cast<uint16_t>(matrix.MaskFor(c->layer()));
            if (auto* capsule = dynamic_cast<Engine::CapsuleCollider*>(c)) {
                // Half the straight part. A length of 10 and a radius of 2 give 3: a box 4 wide
                // and 6 high, with end circles centred at 3 and -3, 10 in all.
                float half = std::max(0.0f, capsule->length() / 2 - capsule->radius());
                b2PolygonShape box;
                box.SetAsBox(capsule->radius(), half);
                // CreateFixture clones the shape, so a local one will do and fd can be used again
                // for the ends.
                fd.shape = &box;
                body->CreateFixture(&fd);
                for (float y : {-half, half}) {
                    b2CircleShape end;
                    end.m_radius = capsule->radius();
                    end.m_p.Set(0, y);
                    fd.shape = &end;
                    body->CreateFixture(&fd);
                }
            } else {
                b2CircleShape shape;
                shape.m_radius = c->radius();
                fd.shape = &shape;
                body->CreateFixture(&fd);
            }
            bodies.push_back(body);
        }
    }
    // Stores one frame of centres in the order of colliders. At least one frame must be recorded
    // before Step, which takes its index modulo their number.
    void Record() {
        std::vector<Vector2> frame;
        for (Engine::Collider* c : colliders) frame.push_back(c ? c->worldCenter() : Vector2());
        places.push_back(std::move(frame));
    }
    void BeginContact(b2Contact*) override { ++heard; }
    void EndContact(b2Contact*) override { ++heard; }
    void Step(int frame) {
        const std::vector<Vector2>& now = places[static_cast<size_t>(frame) % places.size()];
        // Adding the size before subtracting 1 keeps the index from going below zero: with 120
        // frames, frame 0 is compared with place 119, and frame 125 compares place 5 with 4.
        const std::vector<Vector2>& before = places[static_cast<size_t>(frame + places.size() - 1) % places.size()];
        // Bodies that kept their place are left alone, which spares them the broad-phase update
        // SetTransform brings.
        for (size_t i = 0; i < bodies.size(); ++i)
            if (now[i].x != before[i].x || now[i].y != before[i].y) bodies[i]->SetTransform(b2Vec2(now[i].x, now[i].y), 0);
        // Sensors produce no collision response, so one velocity and one position iteration are
        // enough.
        b2.Step(kStep, 1, 1);
    }
    b2World b2;
    std::vector<Engine::Collider*> colliders;
    std::vector<b2Body*> bodies;
    std::vector<std::vector<Vector2>> places;
    long heard = 0;
};

void BM_BusyWorldFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    BusyWorld busy;
    for (int i = 0; i < 300; ++i) busy.Frame();  // five seconds: every rain topped up, the UFO out
    BareScene bare(busy);
    for (int i = 0; i < kRecorded; ++i) {
        busy.Frame();
        bare.Record();
    }
    // One untimed pass over the recording puts the bodies on their recorded places and makes the
    // first contacts before the measuring starts.
    for (int i = 0; i < kRecorded; ++i) bare.Step(i);
    using Clock = std::chrono::steady_clock;
    double worldSeconds = 0, bareSeconds = 0;
    long frames = 0;
    for (auto _ : state) {
        // The two halves are timed apart within one iteration, so the benchmark's own time is
        // their sum; the separate figures are in the counters.
        auto t0 = Clock::now();
        busy.Frame();
        auto t1 = Clock::now();
        bare.Step(static_cast<int>(frames));
        auto t2 = Clock::now();
        worldSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    // Seconds over all frames become milliseconds a frame: 0.5 s over 250 frames is 2 ms.
    state.counters["world_ms"] = frames ? worldSeconds * 1e3 / frames : 0;
    state.counters["bare_box2d_ms"] = frames ? bareSeconds * 1e3 / frames : 0;
    state.counters["ratio"] = bareSeconds > 0 ? worldSeconds / bareSeconds : 0;
    state.counters["colliders"] = static_cast<double>(bare.bodies.size());
    state.counters["bullets"] = static_cast<double>(busy.flying.size());
    int alive = 0;
    for (Velorin::MeteorRain* rain : Content::MissionRains(*busy.map)) alive += static_cast<int>(rain->meteors.size());
    state.counters["rain_objects"] = alive;
    // The world's own contacts when the loop ends, not the bare scene's.
    state.counters["contacts"] = busy.physics.contactCount();
}
BENCHMARK(BM_BusyWorldFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
