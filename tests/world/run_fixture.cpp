/*
 * Builds the scene that the rain, meteor and camera tests run in, and the helpers that fill it.
 * The constructor prepares the templates first, then the core with its mission and camera, then
 * the effects pool and the rocket's task, since later parts point to earlier ones. MakeRain and
 * SpawnMeteor both store their tweak in the one meteorTweak, which the meteor template reads each
 * time it builds. A meteor that a pool adds later is thus shaped by the tweak of the latest call,
 * not by the one its rain was made with.
 */
#include "run_fixture.h"

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "framework/effect.h"
#include "game/world/kit_effect.h"

namespace WorldTest {

using namespace Velorin;
using Engine::GameObject;

Data::RainData StillRain() {
    Data::RainData d;
    d.score = 0;
    d.range = 3;
    d.count = "1,1";
    d.delay = "1,1";
    d.velocity = "0,0,0,0";
    d.angle = "0,0,0,0";
    return d;
}

namespace {

// A short burst: alive while its particles fly.
void BuildBoom(GameObject& go) {
    // Emission ends after 0.1 s and a particle lives 0.3 s, so a played burst is over in about 0.4
    // s. With playOnAwake off, instances made ahead for the pool stay quiet until they are used.
    go.AddComponent<Framework::Effect>();
    auto* ps = go.AddComponent<Engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.1f;
    ps->startLifetime = 0.3f;
}

// A glow of two looping systems: it lasts while it emits.
void BuildGlow(GameObject& go) {
    auto* kit = go.AddComponent<KitEffect>();
    kit->colors = {{MeteorKind::ShieldKit, Engine::Color(0, 0, 1)}, {MeteorKind::MedKit, Engine::Color(1, 0, 0)}};
    for (const char* name : {"Sparks", "Wave"}) {
        GameObject* child = go.world().CreateObject(name, &go.transform());
        auto* ps = child->AddComponent<Engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->startLifetime = 0.5f;
        // At 20 particles a second, living 0.5 s, a system settles at about 10 live ones. They
        // fade within half a second once it stops emitting.
        ps->rateOverTime = 20;
    }
}

// A meteor of the shape the rains use: picture, collider, trail and a first child.
void BuildMeteor(GameObject& go, const std::function<void(Meteor&)>& tweak) {
    auto* sprite = go.AddComponent<Engine::SpriteRenderer>();
    sprite->size = {1, 1};
    go.AddComponent<Engine::CircleCollider>(0.5f);
    auto* trail = go.AddComponent<Engine::TrailRenderer>();
    trail->time = 0.5f;
    go.world().CreateObject("Child", &go.transform(), false);
    // Meteor is added after the picture, collider, trail and child, and the tweak runs last, so a
    // test can override whatever was set up here.
    Meteor* meteor = go.AddComponent<Meteor>();
    if (tweak) tweak(*meteor);
}

}  // namespace

RunFixture::RunFixture() {
    // The physics step equals the frame that Frames() uses, so one frame brings one physics step
    // and tests can count contacts by frames.
    world.time().fixedDeltaTime = static_cast<float>(kFrame);
    // The lambda reads meteorTweak when an instance is built, not now. It captures this, and the
    // pools keep pointers to the templates, so the fixture has to outlive them.
    meteorTemplate = {"Meteor", true, [this](GameObject& go) { BuildMeteor(go, meteorTweak); }};
    boomTemplate = {"Boom", true, BuildBoom};
    glowTemplate = {"Glow", true, BuildGlow};

    GameObject* coreGo = world.CreateObject("Core");
    core = coreGo->AddComponent<Core>();
    // The map's plasma is one belt of a body without a disc; tests set its count.
    GameObject* missionGo = world.CreateObject("Mission", &coreGo->transform(), false);
    GameObject* body = world.CreateObject("Planet", &missionGo->transform());
    body->AddComponent<Entity>()->hasBody = false;
    mapPlasma = world.CreateObject("PlasmaBelt", &body->transform())->AddComponent<PlasmaBelt>();
    mapPlasma->count = 40;
    // Mission joins an object that is still inactive and already has its body and belt beneath it,
    // so they are in place when the mission is switched on.
    mission = missionGo->AddComponent<Mission>();
    missionGo->SetActive(true);
    core->mission = mission;

    GameObject* cameraGo = world.CreateObject("ActionCamera", &coreGo->transform(), false);
    cameraGo->AddComponent<Engine::Camera>();
    camera = cameraGo->AddComponent<ActionCamera>();
    cameraGo->SetActive(true);
    camera->SetNearestZ();
    core->actionCamera = camera;

    GameObject* effectsGo = world.CreateObject("Effects", nullptr, false);
    effects = effectsGo->AddComponent<Framework::Pool>();
    // Two bursts and one glow are made ahead; the final true lets the pool make more on demand.
    effects->objectsConfigs.push_back({"Boom", &boomTemplate, 2, true});
    effects->objectsConfigs.push_back({"Glow", &glowTemplate, 1, true});
    effectsGo->SetActive(true);
    // Records a name at every taking, so an effect that is reused appears again. BusyEffects
    // instead counts those in use at the moment.
    effects->Got.Subscribe([this](Framework::Poolable* p) { shownEffects.push_back(p->gameObject().name()); });

    rocket = world.CreateObject("Rocket");
    task = std::make_shared<Core::RocketTask>();
    task->rocket = rocket;
    core->rocketTask = task;
}

void RunFixture::TearDown() { world.DestroyAll(); }

MeteorRain* RunFixture::MakeRain(const Data::RainData& data, int count, std::function<void(Meteor&)> tweak,
                                 std::vector<std::string> families) {
    // Has to be set before the pool is switched on below, as the meteors made ahead are built
    // through the template and would otherwise get the tweak of an earlier call.
    meteorTweak = std::move(tweak);
    GameObject* go = world.CreateObject("Rain", &mission->transform(), false);
    auto* pool = go->AddComponent<Framework::Pool>();
    for (const std::string& family : families) pool->objectsConfigs.push_back({family, &meteorTemplate, count, true});
    auto* rain = go->AddComponent<MeteorRain>();
    // The rain's pool field is given the effects pool. Its meteors come from the other Pool, the
    // one on the rain's own object.
    rain->pool = effects;
    // With the default family the rain keeps its own meteorsNames, so the default is tested too.
    if (families != std::vector<std::string>{"Meteor"}) rain->meteorsNames = families;
    go->SetActive(true);
    rain->Init(data);
    rain->Restart();
    return rain;
}

Meteor* RunFixture::SpawnMeteor(Engine::Vector3 at, Engine::Vector2 velocityFork, Engine::Vector2 angleSpeedFork,
                                float lifeTime, std::function<void(Meteor&)> tweak, std::string getEffectName) {
    meteorTweak = std::move(tweak);
    // Made at first use and shared by later calls, so a test without loose meteors has no such
    // pool.
    if (!loosePool) {
        GameObject* go = world.CreateObject("Meteors", nullptr, false);
        loosePool = go->AddComponent<Framework::Pool>();
        go->SetActive(true);
    }
    // A family of its own per meteor, so that each one is built with its tweak.
    std::string family = "Meteor" + std::to_string(loosePool->familyByName.size());
    loosePool->objectsConfigs.push_back({family, &meteorTemplate, 1, false});
    // The pool is already active when the family is added, so its single meteor is produced here
    // by hand before Get asks for it. Names run Meteor0, Meteor1 and so on, as the pool's family
    // count grows.
    loosePool->ProduceAndRegister(family, 1);
    auto* meteor = loosePool->Get<Meteor>(family);
    meteor->transform().SetPosition(at);
    meteor->Init(camera, effects, std::move(getEffectName), nullptr, task, 1, velocityFork, angleSpeedFork, 0,
                 lifeTime);
    return meteor;
}

GameObject* RunFixture::Obstacle(const std::string& name, Engine::Vector2 at, float radius,
                                 Engine::PhysicsLayer layer) {
    GameObject* go = world.CreateObject(name);
    // The object is active from the start but is placed before the function returns, so no frame
    // finds it at the origin.
    go->transform().SetPosition(Engine::Vector3(at));
    go->AddComponent<Engine::CircleCollider>(radius)->SetLayer(layer);
    return go;
}

int RunFixture::BusyEffects(const std::string& family) const {
    int n = 0;
    // The family has to be registered in the effects pool, here Boom or Glow, because the lookup
    // has no fallback for another name.
    for (const auto* instance : effects->familyByName.at(family).list) n += instance->IsBusy() ? 1 : 0;
    return n;
}

}  // namespace WorldTest
