/*
 * Builds a small scene for tests of the run's special abilities and gives them helpers to drive
 * it. Short builder functions describe each pooled object, and the constructor hands them to pools
 * as templates, assembles the objects under one inactive root, connects the controller and only
 * then switches the root on. Counting handlers are attached after that, so a test can ask how
 * often a family was taken and how many of it are out. The remaining methods advance time, place
 * objects near the rocket, or charge and start an ability.
 */
#include "ulta_fixture.h"

#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/rect_transform.h"
#include "framework/effect.h"
#include "game/run/cannon_range.h"
#include "game/run/collidable_with_layers.h"
#include "game/run/reaper.h"
#include "game/run/reaper_effect.h"
#include "game/run/rocket_ulta.h"
#include "game/run/shield_effect.h"
#include "game/run/shock_wave_effect.h"
#include "game/run/slow_motion_effect.h"
#include "game/run/stopable_ulta_effect.h"
#include "game/screens/aim.h"
#include "game/screens/ordered_messages_advanced.h"
#include "game/world/bullet.h"
#include "game/world/meteor.h"

namespace UltaTest {

using namespace Velorin;
using Engine::GameObject;
using Engine::PhysicsLayer;
using Engine::Template;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Both ultaSpeed and rocket must be filled here, because the constructor dereferences them at once
// to bind the ulta and rocketData references. A test that changes those references changes the
// same object the controller holds.
std::shared_ptr<Data::BalanceData> MakeBalance() {
    auto b = std::make_shared<Data::BalanceData>();
    Data::UltaSpeedData u;
    u.shieldTime = 3;
    u.shockWaveRadius = 4;
    u.electro = 0.34f;
    u.fire = 0.25f;
    u.bullet = 0.1f;
    u.bulletWasting = 0.25f;
    u.slowMotionTimeScale = 0.4f;
    u.slowMotion = 0.1f;
    u.slowMotionWasting = 0.5f;
    u.plasmaWasting = 0.05f;
    b->ultaSpeed = u;
    Data::RocketData r;
    r.maxSpeed = 8;
    r.reaperRadius = 1.6f;
    r.bulletFreq = 5;
    r.bulletSpeed = 30;
    r.cannonAimAngleCoef = 1;
    b->rocket = r;
    return b;
}

// Lives its minimum life, then ends.
void PlainEffect(GameObject& go, float life = 0.2f) { go.AddComponent<Framework::Effect>()->minLifeTime = life; }

// The clip is named "Play" like the state it is added under. Without events it simply runs for its
// length.
std::shared_ptr<Engine::AnimationClip> Clip(float length, std::vector<Engine::AnimationEvent> events = {}) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Play";
    clip->length = length;
    clip->events = std::move(events);
    return clip;
}

void Shield(GameObject& go) {
    go.AddComponent<Engine::CircleCollider>(2.0f)->SetLayer(PhysicsLayer::Shield);
    // The shield's list includes UfoBullet; the shock wave's ring below lists only asteroids and
    // meteors.
    go.AddComponent<CollidableWithLayers>()->layers = {PhysicsLayer::Asteroid, PhysicsLayer::Meteor,
                                                       PhysicsLayer::UfoBullet};
    go.AddComponent<Engine::SpriteRenderer>()->color = Engine::Color(0.2f, 0.6f, 1, 0.8f);
    go.world().CreateObject("Circle", &go.transform())->AddComponent<Engine::LineRenderer>();
    go.AddComponent<ShieldEffect>();
}

void ShockWave(GameObject& go) {
    // The collider sits on a child, so the ring can have its own transform while the animator and
    // the effect stay on the root.
    GameObject* ring = go.world().CreateObject("Ring", &go.transform());
    ring->AddComponent<Engine::CircleCollider>(1.0f)->SetLayer(PhysicsLayer::Shield);
    ring->AddComponent<CollidableWithLayers>()->layers = {PhysicsLayer::Asteroid, PhysicsLayer::Meteor};
    go.AddComponent<Engine::Animator>()->AddState("Play", Clip(0.5f));
    go.AddComponent<ShockWaveEffect>();
}

// The cannon's look: unfolds and stays unfolded while the cannon is on.
void Cannon(GameObject& go) {
    Engine::AnimationEvent stop;
    // The event comes 0.2 s into a 0.5 s clip, at 40 percent of it, so a stop there is easy to
    // tell from the clip's natural end.
    stop.time = 0.2f;
    stop.functionName = "StopEvent";
    auto* animator = go.AddComponent<Engine::Animator>();
    animator->AddState("Play", Clip(0.5f, {stop}));
    go.AddComponent<StopableUltaEffect>();
}

void SlowMotion(GameObject& go) {
    go.AddComponent<Engine::ParticleSystem>()->rateOverTime = 20;  // looping: alive until given back
    go.AddComponent<SlowMotionEffect>();
}

void SuperBlast(GameObject& go) {
    go.AddComponent<Engine::CircleCollider>(2.0f)->SetLayer(PhysicsLayer::Shield);
    go.AddComponent<UltaEffect>();
    PlainEffect(go, 0.1f);
}

void Pull(GameObject& go) {
    go.world().CreateObject("Picture", &go.transform())->AddComponent<Engine::SpriteRenderer>();
    go.AddComponent<ReaperEffect>()->minLifeTime = 0.5f;
}

void BulletBody(GameObject& go) {
    go.AddComponent<Engine::CircleCollider>(0.1f)->SetLayer(PhysicsLayer::Bullet);
    go.AddComponent<Engine::SpriteRenderer>();
    go.AddComponent<Engine::TrailRenderer>()->time = 0.1f;
    go.AddComponent<Bullet>()->dispersion = {0, 0};
}

void Mark(GameObject& go) {
    for (const char* name : {"Attention", "Aimed"})
        go.world().CreateObject(name, &go.transform())->AddComponent<Engine::SpriteRenderer>();
    go.AddComponent<Aim>();
}

// A message of the in-game UI: a rectangle that lives a second.
void UiMessage(GameObject& go) {
    go.AddComponent<Engine::RectTransform>();
    PlainEffect(go, 1);
}

// Creates the pool's object inactive and activates it last, so the families are in place before
// the pool wakes. Under a parent that is still inactive, waking waits for the parent too.
Framework::Pool* MakePool(Engine::World& world, const std::string& name, Engine::Transform* parent,
                          std::vector<Framework::Pool::ObjectConfig> families) {
    GameObject* go = world.CreateObject(name, parent, false);
    auto* pool = go->AddComponent<Framework::Pool>();
    pool->objectsConfigs = std::move(families);
    go->SetActive(true);
    return pool;
}

}  // namespace

// Pools keep a pointer to the template, so it needs a stable address: entries of a std::map don't
// move when others are added. Keeping a second template under the same name overwrites the first
// in place, and pools already pointing there would see the new one.
const Template* UltaFixture::Keep(Template t) {
    // Copied first, because t is moved from in the call that also needs its name as the key.
    std::string name = t.name;
    return &templates_.insert_or_assign(name, std::move(t)).first->second;
}

// The references are bound from balance, which works because the header declares balance before
// them; members are initialised in declaration order, whatever the list here says.
UltaFixture::UltaFixture()
    : balance(MakeBalance()), ulta(*balance->ultaSpeed), rocketData(*balance->rocket) {
    // The fixed step equals the frame, so that physics keeps pace with Frames() and a test can
    // count in frames.
    world.time().fixedDeltaTime = static_cast<float>(kFrame);
    auto family = [this](const char* name, std::function<void(GameObject&)> build, int count = 1) {
        return Framework::Pool::ObjectConfig{name, Keep({name, true, std::move(build)}), count, true};
    };
    // The wrapper supplies the default life of 0.2 s: a function's default argument is lost when
    // it is stored in a std::function taking only the object.
    auto plain = [](GameObject& go) { PlainEffect(go); };

    GameObject* directorGo = world.CreateObject("Director");
    director = directorGo->AddComponent<Framework::Director>();
    messages = MakePool(world, "Messages", nullptr, {family("ShieldEnded", plain), family("BulletEnded", plain)});

    GameObject* ui = world.CreateObject("CoreUI");
    uiPool = MakePool(world, "Pool", &ui->transform(),
                      {family("ShieldNotCharged", UiMessage), family("BulletNotCharged", UiMessage),
                       family("ExplosionNotCharged", UiMessage), family("SlowMotionNotCharged", UiMessage),
                       family("ForsageNotCharged", UiMessage)});
    GameObject* column = world.CreateObject("Oma", &ui->transform());
    column->AddComponent<Engine::RectTransform>();
    oma = column->AddComponent<OrderedMessagesAdvanced>();

    // The root of the run stays inactive until the controller is wired. Children created below it,
    // even those active themselves, don't wake before that.
    GameObject* coreGo = world.CreateObject("Core", nullptr, false);
    pool = MakePool(world, "Pool", &coreGo->transform(),
                    {family("UltaShield", Shield), family("UltaExplosion", ShockWave), family("UltaBullet", Cannon),
                     family("UltaSlowMotion", SlowMotion), family("SuperReaperExplosion", SuperBlast, 2),
                     family("Bullet", BulletBody, 4), family("BulletShoot", plain, 2),
                     family("UltaSlowMotionEnded", plain), family("UltaShieldAnnihilation", plain),
                     family("UltaExplosionAnnihilation", plain), family("SuperReaperExplosionAnnihilation", plain)});

    GameObject* fieldGo = world.CreateObject("UltaField", &coreGo->transform());
    fieldGo->AddComponent<Engine::CircleCollider>(3.0f);
    field = fieldGo->AddComponent<RocketUlta>();

    // Off by itself, so activating the root leaves it off.
    GameObject* rangeGo = world.CreateObject("CannonRange", &coreGo->transform(), false);
    rangeGo->AddComponent<Engine::CircleCollider>(12.0f);
    range = rangeGo->AddComponent<CannonRange>();
    // The marks' pool hangs from the root and not from the range, so it is active even while the
    // range is off.
    range->pool = MakePool(world, "Marks", &coreGo->transform(), {family("Aim", Mark, 2)});

    rocket = world.CreateObject("Rocket", &coreGo->transform());
    skin = world.CreateObject("Skin", &rocket->transform());
    skin->AddComponent<Engine::CircleCollider>(0.5f)->SetLayer(PhysicsLayer::Rocket);
    gun = world.CreateObject("Gun", &rocket->transform());
    gun->transform().SetLocalPosition({0, 1, 0});
    gunLeft = world.CreateObject("GunLeft", &rocket->transform());
    gunLeft->transform().SetLocalPosition({-0.5f, 1, 0});
    gunRight = world.CreateObject("GunRight", &rocket->transform());
    gunRight->transform().SetLocalPosition({0.5f, 1, 0});

    GameObject* reaperGo = world.CreateObject("Reaper", &rocket->transform(), false);
    // The same 1.6 as reaperRadius in the balance; change the two together.
    reaperGo->AddComponent<Engine::CircleCollider>(1.6f)->SetLayer(PhysicsLayer::Reaper);
    // Made before the Reaper component is added and before its object is activated. The fixture
    // never assigns reaper->pool itself, yet reads it below once the root is active.
    MakePool(world, "Pulls", &reaperGo->transform(), {family("Reaper", Pull, 2), family("SyringeReaper", Pull)});
    reaper = reaperGo->AddComponent<Reaper>();
    reaperGo->SetActive(true);

    shieldRotator = world.CreateObject("ShieldRotator", &coreGo->transform(), false);
    cannonRotator = world.CreateObject("CannonRotator", &coreGo->transform(), false);

    core = coreGo->AddComponent<Core>();
    core->balanceData = balance;
    // Init and the assignments after it all come before the activation, so the controller finds
    // its references set when it wakes.
    core->Init(director);
    core->shieldRotatorGo = shieldRotator;
    core->cannonRotatorGo = cannonRotator;
    core->gunGo = gun;
    core->gunLeftGo = gunLeft;
    core->gunRightGo = gunRight;
    core->messages = messages;
    core->uiPool = uiPool;
    core->oma = oma;
    coreGo->SetActive(true);

    // Counts by the taken object's name, which is expected to be its family's. Only takes after
    // this point are counted, not anything taken while the scene woke.
    for (Framework::Pool* p : {pool, uiPool, messages, range->pool.Get()})
        p->Got += [this](Framework::Poolable* taken) { ++got[taken->gameObject().name()]; };
    reaper->pool->Got += [this](Framework::Poolable* taken) { ++got[taken->gameObject().name()]; };

    task = std::make_shared<Core::RocketTask>();
    task->rocket = rocket;
    task->health = 100;
    task->forsageUlta = 1;
    core->rocketTask = task;
    // Binding comes last, when the task with its rocket is in place and the field and range exist.
    core->BindRocketUlta();
    core->BindCannonRange();
}

void UltaFixture::StepFlight(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.1 s gives about 6.5, cut to 6. Without it, a
    // quotient a hair under 6 would lose a frame.
    for (int i = static_cast<int>(seconds / kFrame + 0.5); i > 0; --i) {
        Frames();
        float dt = world.time().deltaTime;
        // Slow motion is stepped only while the rocket lives; the reaper's calls below run
        // regardless.
        if (task->health > 0) core->SlowMotionStep(dt);
        // The drain uses the delta of the frame just stepped. With plasmaWasting at 0.05, the
        // charge passed in falls by 0.05 per second of game time.
        core->SetReaperUlta(task->plasmaUlta - ulta.plasmaWasting * dt);
        core->UpdateSuperReaper();
    }
}

GameObject* UltaFixture::Thing(const std::string& name, Vector2 at, PhysicsLayer layer, float radius) {
    GameObject* go = world.CreateObject(name);
    go->transform().SetPosition(Vector3(at));
    go->AddComponent<Engine::CircleCollider>(radius)->SetLayer(layer);
    return go;
}

Meteor* UltaFixture::MakeMeteor(MeteorKind kind, Vector2 at) {
    // Inactive until kind is set, so the component wakes already knowing its kind. The collider
    // gets no layer here, unlike in Thing.
    GameObject* go = world.CreateObject(std::string(ToString(kind)), nullptr, false);
    go->transform().SetPosition(Vector3(at));
    go->AddComponent<Engine::CircleCollider>(0.3f);
    auto* meteor = go->AddComponent<Meteor>();
    meteor->kind = kind;
    go->SetActive(true);
    return meteor;
}

void UltaFixture::Pass(GameObject* go) {
    // With a radius of 0.3 the object spans 2.4 to 3.0 from the rocket: inside the field's 3,
    // outside the shield's 2 and the skin's 0.5. Each move is followed by two frames so that
    // physics can notice the entry and then the exit.
    go->transform().SetPosition({2.7f, 0, 0});
    Frames(2);
    go->transform().SetPosition({40, 0, 0});
    Frames(2);
}

void UltaFixture::FireShield() {
    core->SetElectroUlta(1, false);
    core->UseElectroUlta();
}

void UltaFixture::FireCannon() {
    core->SetBulletUlta(1);
    core->UseBulletUlta();
}

int UltaFixture::Got(const std::string& family) const {
    // Looks up without inserting, so a family that was never taken gives 0 and leaves the map as
    // it was.
    auto it = got.find(family);
    return it == got.end() ? 0 : it->second;
}

// Counts the instances busy right now, so the number falls when they are returned, while the
// counts behind Got only grow.
int UltaFixture::Out(Framework::Pool* p, const std::string& family) const {
    int n = 0;
    for (const auto* instance : p->familyByName.at(family).list) n += instance->IsBusy() ? 1 : 0;
    return n;
}

}  // namespace UltaTest
