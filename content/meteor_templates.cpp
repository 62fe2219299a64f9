#include "content/meteor_templates.h"

#include <string>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "game/world/kit_effect.h"
#include "game/world/meteor.h"
#include "game/world/timer.h"

namespace Content {
namespace {

using Engine::Color;
using Velorin::MeteorKind;

struct Design {
    MeteorKind kind;
    Color color;
    float unitDamage;   // per unit of size; healing for the med kit
    bool bySize;        // picture, collider and trail follow the drawn size
    bool onlyInRange;
    float trailTime;    // seconds
    bool trailParticles;
    bool timer;
    const char* hitEffect;  // a family of the run pool, which the rains hand their objects
};

const Design kDesigns[] = {
    {MeteorKind::Meteor, Color(1, 0.55f, 0.2f), 0, true, false, 0.6f, false, false, "MeteorBodyExplosion"},
    {MeteorKind::Lightning, Color(0.6f, 0.85f, 1), 0, false, true, 0.3f, false, false, "LightningBodyExplosion"},
    {MeteorKind::Mine, Color(1, 0.25f, 0.25f), 20, false, false, 0.2f, false, true, "MineExplosion"},
    {MeteorKind::Comet, Color(0.75f, 0.9f, 1), 0, true, false, 1.2f, true, false, "CometBodyExplosion"},
    {MeteorKind::ShieldKit, Color(0.3f, 0.6f, 1), 0, false, false, 0.4f, false, false, "KitGlow"},
    {MeteorKind::ShockWaveKit, Color(1, 0.6f, 0.2f), 0, false, false, 0.4f, false, false, "KitGlow"},
    {MeteorKind::BulletKit, Color(1, 0.9f, 0.3f), 0, false, false, 0.4f, false, false, "KitGlow"},
    {MeteorKind::ForsageKit, Color(0.4f, 1, 0.5f), 0, false, false, 0.4f, false, false, "KitGlow"},
    {MeteorKind::SlowMotionKit, Color(0.75f, 0.5f, 1), 0, false, false, 0.4f, false, false, "KitGlow"},
    {MeteorKind::MedKit, Color(1, 0.35f, 0.5f), 10, false, false, 0.4f, false, false, "KitGlow"},
};

std::string PathOf(MeteorKind kind) { return "Prefabs/Meteors/" + std::string(Velorin::ToString(kind)); }

void BuildMeteor(const Design& d, Engine::GameObject& go) {
    Engine::World& world = go.world();
    auto* picture = go.AddComponent<Engine::SpriteRenderer>();
    picture->size = {0.6f, 0.6f};
    picture->color = d.color;
    go.AddComponent<Engine::CircleCollider>(0.3f);
    auto* trail = go.AddComponent<Engine::TrailRenderer>();
    trail->time = d.trailTime;
    trail->startWidth = 0.3f;
    trail->colorGradient = Engine::Gradient::TwoColors(d.color, d.color.WithAlpha(0));
    // The first child: decorations the skin may hide when it picks the object up.
    Engine::GameObject* decoration = world.CreateObject("Decoration", &go.transform());
    if (d.trailParticles) {
        auto* ps = world.CreateObject("TrailParticles", &go.transform())->AddComponent<Engine::ParticleSystem>();
        ps->simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
        ps->startLifetime = {0.5f, 0.9f};
        ps->startSpeed = {0.1f, 0.4f};
        ps->startSize = {0.08f, 0.16f};
        ps->rateOverTime = 30;
        ps->startColorMin = ps->startColorMax = d.color;
    }
    if (d.timer) {
        auto* timer = decoration->AddComponent<Velorin::Timer>();
        timer->timerLabel = world.CreateObject("TimerLabel", &decoration->transform())->AddComponent<Engine::Label>();
    }
    auto* meteor = go.AddComponent<Velorin::Meteor>();
    meteor->kind = d.kind;
    meteor->unitDamage = d.unitDamage;
    meteor->colliderBySize = d.bySize;
    meteor->onlyInRange = d.onlyInRange;
    meteor->bodyCollidingEffectName = d.hitEffect;
}

void BuildKitGlow(Engine::GameObject& go) {
    auto* glow = go.AddComponent<Velorin::KitEffect>();
    for (const Design& d : kDesigns)
        if (Velorin::IsKit(d.kind)) glow->colors.emplace_back(d.kind, d.color);
    for (const char* name : {"Sparks", "Shockwave"}) {
        auto* ps = go.world().CreateObject(name, &go.transform())->AddComponent<Engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->duration = 0.3f;
        ps->startLifetime = {0.3f, 0.6f};
        ps->rateOverTime = 40;
    }
}

}  // namespace

void RegisterMeteorTemplates(Engine::World& world) {
    for (const Design& d : kDesigns)
        world.resources().Register(PathOf(d.kind), Engine::Template{std::string(Velorin::ToString(d.kind)), false,
                                                                    [d](Engine::GameObject& go) { BuildMeteor(d, go); }});
    world.resources().Register("Prefabs/Effects/KitGlow", Engine::Template{"KitGlow", false, BuildKitGlow});
}

void BuildRainPool(Engine::GameObject& root, MeteorKind kind, int count) {
    auto* pool = root.AddComponent<Framework::Pool>();
    pool->objectsConfigs.push_back({"Meteor", root.world().resources().Find(PathOf(kind)), count, true});
}

}  // namespace Content
