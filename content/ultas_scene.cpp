/*
 * Plays the ultas in an endless round without the game's own run. BuildUltasScene puts together an
 * inactive tree with the pools, the parts, a rocket and a Core fed with hand-made balance and task
 * data, wakes it and then starts the ultas. From there UltasShow works on two tracks: its routine
 * charges and fires the abilities and spawns targets, while its Update does the per-frame steps.
 * The targets carry a Drift, which moves them and clears them away.
 */
#include "content/ultas_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/art/art.h"
#include "content/backdrop.h"
#include "content/sky_stars.h"
#include "content/message_templates.h"
#include "content/ulta_templates.h"
#include "content/world_templates.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/run/core.h"
#include "game/world/particle.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

constexpr float kCycle = 9;  // seconds of one round of the show
// Both the rocket's place and the centre of the rings of plasma and rocks in Show.
const Vector3 kRocketAt{0, -4, 0};

// Sets only what the show needs; other fields keep their defaults. ultaSpeed must be filled, since
// Update reads through it every frame without a check. The shield's time, 6, is kept below the 9
// of a round.
std::shared_ptr<Velorin::Data::BalanceData> ShowBalance() {
    auto b = std::make_shared<Velorin::Data::BalanceData>();
    Velorin::Data::UltaSpeedData u;
    u.shieldTime = 6;
    u.shockWaveRadius = 8;
    u.bulletWasting = 0.02f;
    u.slowMotionTimeScale = 0.4f;
    u.slowMotionWasting = 0.5f;
    u.plasmaWasting = 0.05f;
    b->ultaSpeed = u;
    Velorin::Data::RocketData r;
    r.maxSpeed = 8;
    r.reaperRadius = 1.6f;
    r.bulletFreq = 6;
    r.bulletSpeed = 30;
    r.cannonAimAngleCoef = 1;
    b->rocket = r;
    return b;
}

// A rock or a plasma grain moving at a steady velocity; gone when far off.
class Drift : public Engine::Component {
public:
    Vector3 velocity;

protected:
    void Update() override {
        transform().SetPosition(transform().position() + velocity * world().time().deltaTime);
        // Measured from the world's origin, not from the rocket. A rock that falls from y 9 at 1.5
        // a second and hits nothing needs some 33 s to get there, so rocks of several rounds can
        // be about at once.
        if (transform().position().Magnitude() > 40) world().Destroy(&gameObject());
    }
};

// Runs the show: a round of abilities every kCycle seconds, rocks and plasma to use them on.
class UltasShow : public Engine::Component {
public:
    // This and rocks are set before the root is activated; Update and Show use them unchecked.
    Velorin::Core* core = nullptr;  // in its own subtree
    Engine::Transform* rocks = nullptr;

protected:
    void Start() override { StartRoutine(Show()); }
    void Update() override {
        core->PlaceUltasOnRocket();
        // What the flight step does for the ultas each frame.
        float dt = world().time().deltaTime;
        core->SlowMotionStep(dt);
        const Velorin::Core::RocketTask& task = *core->GetRocketTask();
        // The charge drains by 0.05 a second, so a full one loses 0.45 over a 9 s round before
        // Show fills it again.
        core->SetReaperUlta(task.plasmaUlta - core->balanceData->ultaSpeed->plasmaWasting * dt);
        core->UpdateSuperReaper();
    }

private:
    // P is the particle component that makes the thing a rock or plasma; it needs a SetSize taking
    // a float.
    template <class P>
    void Thing(const char* name, const char* icon, Vector2 at, Vector2 velocity, float size) {
        // Inactive until the end, so that nothing wakes before its place, velocity and size are
        // set.
        GameObject* go = world().CreateObject(name, rocks, false);
        go->transform().SetPosition(Vector3(at));
        auto* picture = go->AddComponent<Engine::SpriteRenderer>();
        picture->sprite = Art::Get("Icons", icon);
        picture->sortingOrder = 2;
        go->AddComponent<Engine::CircleCollider>();
        go->AddComponent<Drift>()->velocity = Vector3(velocity);
        go->AddComponent<P>()->SetSize(size);
        go->SetActive(true);
    }

    // Never returns; each co_await hands control back to the engine, so the endless loop does not
    // block. A round goes: shield and cannon at 0 s, a ring of rocks at 3.5, the shock wave at
    // 4.1, slow motion and the reaper at 5.5, and over again at 9.
    Engine::Routine Show() {
        Engine::Random& random = world().random();
        for (;;) {
            // Each ability is filled to 1 right before it is used, so a round does not depend on
            // what the last one left.
            core->SetElectroUlta(1, false);
            core->UseElectroUlta();
            core->SetBulletUlta(1);
            core->UseBulletUlta();
            // Starting at y 9, 12, 15 and 18 and falling 1.5 a second, the rocks come 2 s apart.
            for (int i = 0; i < 4; ++i)
                Thing<Velorin::AsteroidParticle>("Asteroid", "Asteroid", {random.Range(-1.2f, 1.2f), 9.0f + 3 * i},
                                                 {0, -1.5f}, random.Range(0.8f, 1.3f));
            for (int i = 0; i < 10; ++i) {
                // Ten steps of 36 degrees close the ring. The grains start 3.2, 3.5 or 3.8 away
                // and head inward at 0.8, so the nearest cross the reaper's radius of 1.6 after 2
                // s.
                Vector2 d = Vector2::FromAngle(36.0f * i + 10);
                Thing<Velorin::PlasmaParticle>("Plasma", "Plasma", kRocketAt.xy() + d * (3.2f + 0.3f * (i % 3)),
                                               -d * 0.8f, 0.45f);
            }
            co_await Engine::Seconds{3.5};
            for (int i = 0; i < 7; ++i) {
                // Seven steps of 51 degrees almost close the ring, all within the shock wave's
                // radius of 8. Turned by 90 degrees, the velocity takes the rocks sideways, and in
                // the 0.6 s before the wave they move only 0.36.
                Vector2 d = Vector2::FromAngle(51.0f * i + 20);
                Thing<Velorin::AsteroidParticle>("Asteroid", "Asteroid", kRocketAt.xy() + d * random.Range(4.5f, 7.5f),
                                                 d.Rotated(90) * 0.6f, random.Range(0.7f, 1.2f));
            }
            co_await Engine::Seconds{0.6};
            core->SetFireUlta(1, false);
            core->UseFireUlta(false);
            co_await Engine::Seconds{1.4};
            core->SetSlowMotionUlta(1);
            core->UseSlowMotionUlta(false);
            core->SetReaperUlta(1);
            // 5.5 is the sum of the waits above (3.5 + 0.6 + 1.4). Change it with them, and keep
            // kCycle above it.
            co_await Engine::Seconds{kCycle - 5.5f};
        }
    }
};

}  // namespace

GameObject* BuildUltasScene(Engine::World& world) {
    RegisterWorldTemplates(world);  // the ultas' templates with the effects'
    RegisterMessageTemplates(world);
    // Inactive until everything is wired: the SetActive calls on children below only mark them,
    // and they wake together with the root.
    GameObject* root = world.CreateObject("Ultas", nullptr, false);
    GameObject* messages = world.CreateObject("Messages", &root->transform(), false);
    BuildMessagesPool(*messages);
    messages->SetActive(true);

    GameObject* camGo = world.CreateObject("Camera", &root->transform());
    camGo->tag = "MainCamera";
    camGo->transform().SetLocalPosition({0, 2, -22});
    auto* cam = camGo->AddComponent<Engine::Camera>();
    cam->backgroundColor = Engine::Color::FromBytes(4, 5, 14);
    auto* sky = world.CreateObject("Backdrop", &root->transform())->AddComponent<Backdrop>();
    sky->camera = cam;
    sky->seed = 11;
    sky->sortingOrder = -100;
    sky->resolutionDivisor = 4;
    auto* stars = world.CreateObject("Sky Stars", &root->transform())->AddComponent<SkyStars>();
    stars->camera = cam;
    // The stars use the backdrop's seed and are drawn one step over it.
    stars->seed = sky->seed;
    stars->sortingOrder = -99;

    GameObject* coreGo = world.CreateObject("Core", &root->transform());
    GameObject* poolGo = world.CreateObject("Pool", &coreGo->transform(), false);
    BuildWorldPool(*poolGo);
    // Has to come before the pool is activated, and after the templates are registered at the top.
    AddUltaFamilies(*poolGo->GetComponent<Framework::Pool>());
    poolGo->SetActive(true);
    using Builder = void (*)(GameObject&);
    const std::pair<const char*, Builder> parts[] = {{"UltaField", BuildUltaField}, {"CannonRange", BuildCannonRange}};
    for (auto [name, build] : parts) {
        GameObject* part = world.CreateObject(name, &coreGo->transform(), false);
        build(*part);
        part->SetActive(true);
    }
    GameObject* rocket = world.CreateObject("Rocket", &coreGo->transform());
    rocket->transform().SetPosition(kRocketAt);
    auto* ship = rocket->AddComponent<Engine::SpriteRenderer>();
    ship->sprite = Art::Get("Ships", "Rocket");
    ship->size = {2.53f, 3.8f};  // a skin of scale factor 1
    ship->sortingOrder = 3;
    GameObject* reaper = world.CreateObject("Reaper", &rocket->transform(), false);
    BuildReaper(*reaper);
    reaper->SetActive(true);
    auto* core = coreGo->AddComponent<Velorin::Core>();
    const std::pair<const char*, float> guns[] = {{"Gun", 0}, {"GunLeft", -0.45f}, {"GunRight", 0.45f}};
    // The sign of x also picks the slot in Core: 0 is the middle gun, -0.45 the left, 0.45 the
    // right.
    for (auto [name, x] : guns) {
        GameObject* gun = world.CreateObject(name, &rocket->transform());
        gun->transform().SetLocalPosition({x, 1.6f, 0});
        (x == 0 ? core->gunGo : x < 0 ? core->gunLeftGo : core->gunRightGo) = gun;
    }
    // Pointers to Core's own handles, so that the loop can fill each one with the object it
    // builds.
    const std::pair<Engine::Handle<GameObject>*, Builder> decorations[] = {
        {&core->shieldRotatorGo, BuildShieldDecoration}, {&core->cannonRotatorGo, BuildCannonDecoration}};
    for (auto [decoration, build] : decorations) {
        // Unlike the parts above, the decorations are left inactive here.
        GameObject* go = world.CreateObject("Decoration", &coreGo->transform(), false);
        build(*go);
        *decoration = go;
    }
    core->messages = messages->GetComponent<Framework::Pool>();
    core->balanceData = ShowBalance();
    // Update dereferences the task every frame, so it must exist before the root wakes.
    core->rocketTask = std::make_shared<Velorin::Core::RocketTask>();
    core->rocketTask->rocket = rocket;
    core->rocketTask->health = 100;

    auto* show = root->AddComponent<UltasShow>();
    show->core = core;
    show->rocks = &world.CreateObject("Rocks", &root->transform())->transform();
    // Core's guns, pools, balance and task are all assigned by now. The three calls after this
    // work on a tree that is already awake.
    root->SetActive(true);
    core->BindCannonRange();
    core->StartUltas();
    core->BindRocketUlta();
    return root;
}

}  // namespace Content
