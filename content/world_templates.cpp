/*
 * Supplies a mission map's pooled objects in two steps that must run in order.
 * RegisterWorldTemplates first has the meteor and effect templates registered, then stores a
 * builder function under a path for the bunches, bullets and bursts; BuildWorldPool looks paths up
 * and fills a pool with names and counts. Bullets and single bursts are rows of constant tables,
 * so a new one needs a row there and another in kFamilies to be pooled. A path in kFamilies has to
 * match a registered one exactly.
 */
#include "content/world_templates.h"

#include <cmath>
#include <string>

#include "content/art/art.h"
#include "content/effect_templates.h"
#include "content/meteor_templates.h"
#include "content/plasma_material.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/world/bullet.h"
#include "game/world/mine_explosion_effect.h"
#include "game/world/particle.h"
#include "game/world/plasma_bunch.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::PhysicsLayer;

// Drawing order of the world's small things: over the bodies, under the rains' objects.
constexpr int kParticleOrder = 5;
constexpr int kBulletOrder = 10;
constexpr int kEffectOrder = 12;

// One burst of the world's effects.
struct Burst {
    const char* name;
    int particles;
    Engine::MinMax speed, lifetime, size;
    // The two ends of the range of starting colours, not a change over a particle's life.
    Color from, to;
    float radius;  // where the particles start: inside this circle
};

const Burst kWorldBursts[] = {
    {"UfoBulletShoot", 14, {1, 3}, {0.12f, 0.25f}, {0.1f, 0.22f}, Color(1, 0.6f, 0.8f), Color(1, 0.25f, 0.45f), 0},
    {"CometExplosion", 50, {1.5f, 5}, {0.4f, 0.9f}, {0.1f, 0.3f}, Color(0.85f, 0.97f, 1), Color(0.35f, 0.7f, 1), 0.2f},
    {"LightningSparks", 30, {2, 6}, {0.15f, 0.4f}, {0.05f, 0.12f}, Color(1, 1, 1), Color(0.45f, 0.7f, 1), 0},
};

std::string EffectPath(const char* name) { return std::string("Prefabs/Effects/") + name; }

Engine::ParticleSystem* AddBurst(Engine::GameObject& go, const Burst& b) {
    auto* ps = go.AddComponent<Engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    ps->duration = 0.05f;
    // The whole burst comes out within the short duration: 14 particles over 0.05 seconds is a
    // rate of 280 a second. maxParticles holds the same number, so the rate and the cap agree.
    ps->rateOverTime = b.particles / ps->duration;
    ps->maxParticles = b.particles;
    ps->startSpeed = b.speed;
    ps->startLifetime = b.lifetime;
    ps->startSize = b.size;
    ps->startColorMin = b.from;
    ps->startColorMax = b.to;
    ps->radius = b.radius;
    ps->drag = 1.5f;
    ps->useColorOverLifetime = true;
    ps->colorOverLifetime = Engine::Gradient::TwoColors(Color::White(), Color::White().WithAlpha(0));
    ps->sortingOrder = kEffectOrder;
    return ps;
}

// A fireball and a fast ring of sparks that marks how far the blast reaches.
void BuildMineExplosion(Engine::GameObject& go) {
    // One reach drives the blast's maxRadius, the collider and the ring's speed, so the picture
    // and the hit area change together.
    constexpr float kReach = 3;
    auto* blast = go.AddComponent<Velorin::MineExplosionEffect>();
    blast->damage = 30;
    blast->maxRadius = kReach;
    go.AddComponent<Engine::CircleCollider>(kReach)->SetLayer(PhysicsLayer::MineExplosion);
    // Even without drag the fastest, longest-lived flame goes 2.5 * 0.8 = 2 units from a start at
    // most 0.3 out, so the fire stays inside the reach of 3.
    AddBurst(go, {"Fire", 70, {0.5f, 2.5f}, {0.35f, 0.8f}, {0.25f, 0.6f}, Color(1, 0.9f, 0.5f), Color(1, 0.25f, 0.1f),
                  0.3f});
    Engine::GameObject* ring = go.world().CreateObject("Ring", &go.transform());
    // Speed and lifetime are fixed rather than ranges, so the sparks travel as one ring: 3 / 0.45
    // is about 6.67 units a second, which over 0.45 seconds covers the reach of 3.
    Engine::ParticleSystem* ps =
        AddBurst(*ring, {"Ring", 90, {kReach / 0.45f, kReach / 0.45f}, {0.45f, 0.45f}, {0.12f, 0.2f},
                         Color(1, 0.5f, 0.3f), Color(1, 0.85f, 0.5f), 0.05f});
    // Undoes the 1.5 that AddBurst sets; with drag the sparks would slow down and die short of the
    // reach.
    ps->drag = 0;
    ps->sizeOverLifetime = Engine::AnimationCurve::Linear(0, 1, 1, 0.3f);
}

// A cluster of particles that spread out from its centre; its picture is a faint glow of its size.
void BuildBunch(Engine::GameObject& go, ParticleKind kind, int count, float radius, Color glow) {
    auto* picture = go.AddComponent<Engine::SpriteRenderer>();
    picture->sprite = Art::Get("World", "Soft");
    picture->color = glow;
    picture->blend = Engine::BlendMode::Additive;
    picture->sortingOrder = kParticleOrder - 1;
    go.AddComponent<Engine::CircleCollider>(radius);
    // Homes on a sunflower spiral: even spacing at any count.
    for (int i = 0; i < count; ++i) {
        // The square root keeps the density even, since area grows with the square of the radius.
        // With 8 particles and a radius of 1.6 the homes run from 0.34 to about 1.32 out.
        float r = radius * 0.85f * std::sqrt((i + 0.5f) / count);
        // The golden angle in radians, about 137.5 degrees, which keeps successive particles from
        // lining up in spokes.
        float a = i * 2.39996f;
        // MakeParticle hands the particle back inactive, so it has to be switched on here.
        MakeParticle(go.world(), kind, go.transform(), r * std::cos(a), r * std::sin(a), 0.55f)->SetActive(true);
    }
    auto* bunch = go.AddComponent<Velorin::PlasmaBunch>();
    // Has to equal the number of particles made above.
    bunch->count = count;
    bunch->radius = radius;
    bunch->size = {0.5f, 0.6f};
    bunch->maxTimeOffset = 3;
    bunch->speed = 0.35f;
    bunch->amplitude = 0.35f;
    bunch->angularVelocity = {8, 20};
    bunch->posSmoothTime = 0.6f;
}

struct BulletDesign {
    // Used three times: as the sprite's name in the World art, as the end of the template's path
    // and as the template's name.
    const char* name;
    PhysicsLayer layer;
    const char* color;
    Color trail;
    float maxDistance;
    const char* alsoHits[3];
};

const BulletDesign kBullets[] = {
    {"Bullet", PhysicsLayer::Bullet, "#4FE3FF", Color(0.35f, 0.9f, 1), 40, {"Ufo", "", ""}},
    {"UfoBullet", PhysicsLayer::UfoBullet, "#FF4F7A", Color(1, 0.3f, 0.5f), 40, {"Rocket", "Shield", ""}},
};

void BuildBullet(Engine::GameObject& go, const BulletDesign& d) {
    auto* picture = go.AddComponent<Engine::SpriteRenderer>();
    picture->sprite = Art::Get("World", d.name);
    picture->size = {0.55f, 0.55f};
    picture->blend = Engine::BlendMode::Additive;
    picture->sortingOrder = kBulletOrder;
    // The hit circle is 0.32 across against a picture of 0.55, so the picture's rim does not count
    // as a hit.
    go.AddComponent<Engine::CircleCollider>(0.16f)->SetLayer(d.layer);
    auto* trail = go.AddComponent<Engine::TrailRenderer>();
    trail->time = 0.25f;
    trail->startWidth = 0.2f;
    trail->minVertexDistance = 0.06f;
    trail->blend = Engine::BlendMode::Additive;
    trail->sortingOrder = kBulletOrder - 1;
    trail->colorGradient = Engine::Gradient::TwoColors(d.trail, d.trail.WithAlpha(0));
    auto* bullet = go.AddComponent<Velorin::Bullet>();
    bullet->maxDistance = d.maxDistance;
    bullet->bodyCollidingEffectName = "Sparks";
    bullet->additionalCollidingLayerName = d.alsoHits[0];
    bullet->additionalCollidingLayerName2 = d.alsoHits[1];
    bullet->additionalCollidingLayerName3 = d.alsoHits[2];
}

struct Family {
    const char* name;
    const char* path;
    int count;
};

const Family kFamilies[] = {
    {"PlasmaBunch", "Prefabs/World/PlasmaBunch", 3},
    {"SyringeBunch", "Prefabs/World/SyringeBunch", 1},
    {"Bullet", "Prefabs/World/Bullet", 16},
    {"UfoBullet", "Prefabs/World/UfoBullet", 8},
    {"Explosion", "Prefabs/Effects/Explosion", 4},
    {"PickUp", "Prefabs/Effects/PickUp", 3},
    {"Sparks", "Prefabs/Effects/Sparks", 8},
    {"KitGlow", "Prefabs/Effects/KitGlow", 3},
    {"MineExplosion", "Prefabs/Effects/MineExplosion", 2},
    {"UfoBulletShoot", "Prefabs/Effects/UfoBulletShoot", 3},
    {"CometExplosion", "Prefabs/Effects/CometExplosion", 2},
    {"LightningSparks", "Prefabs/Effects/LightningSparks", 2},
};

}  // namespace

// Lays down what the kinds share, then lets the switch choose the sprite and the Particle
// subclass. A new kind needs a name in kNames and a case that sets particle, which is dereferenced
// after the switch.
Engine::GameObject* MakeParticle(Engine::World& world, ParticleKind kind, Engine::Transform& parent, float x, float y,
                                 float size) {
    // Indexed by the enum's value, so the order has to follow ParticleKind.
    static const char* const kNames[] = {"Plasma", "Asteroid", "Fuel", "Syringe"};
    Engine::GameObject* go = world.CreateObject(kNames[static_cast<int>(kind)], &parent, false);
    go->transform().SetLocalPosition({x, y, 0});
    auto* picture = go->AddComponent<Engine::SpriteRenderer>();
    picture->size = {size, size};
    picture->sortingOrder = kParticleOrder;
    picture->blend = kind == ParticleKind::Asteroid ? Engine::BlendMode::Alpha : Engine::BlendMode::Additive;
    go->AddComponent<Engine::CircleCollider>(size / 2);
    Velorin::Particle* particle = nullptr;
    switch (kind) {
        case ParticleKind::Plasma:
            picture->sprite = Art::Get("Icons", "Plasma");
            picture->material = PlasmaMaterial(world);
            particle = go->AddComponent<Velorin::PlasmaParticle>();
            break;
        case ParticleKind::Asteroid: {
            static const char* const kRocks[] = {"Asteroid_1", "Asteroid_2", "Asteroid_3"};
            // The index has to stay within 0 to 2. Each asteroid takes a draw from the world's
            // random numbers, so building more or fewer shifts the later draws.
            picture->sprite = Art::Get("World", kRocks[world.random().Range(0, 3)]);
            particle = go->AddComponent<Velorin::AsteroidParticle>();
            break;
        }
        case ParticleKind::Fuel:
            picture->sprite = Art::Get("World", "FuelDrop");
            particle = go->AddComponent<Velorin::FuelParticle>();
            break;
        case ParticleKind::Syringe:
            picture->sprite = Art::Get("World", "Syringe");
            particle = go->AddComponent<Velorin::SyringeParticle>();
            break;
    }
    particle->size = size;
    return go;
}

void RegisterWorldTemplates(Engine::World& world) {
    Engine::Resources& resources = world.resources();
    // These go first, so a path registered again below ends up with the version from here.
    RegisterMeteorTemplates(world);
    RegisterEffectTemplates(world);
    resources.Register("Prefabs/World/PlasmaBunch", {"PlasmaBunch", false, [](Engine::GameObject& go) {
                           BuildBunch(go, ParticleKind::Plasma, 8, 1.6f, Color(0.3f, 0.8f, 1, 0.35f));
                       }});
    resources.Register("Prefabs/World/SyringeBunch", {"SyringeBunch", false, [](Engine::GameObject& go) {
                           BuildBunch(go, ParticleKind::Syringe, 5, 1.3f, Color(0.4f, 1, 0.6f, 0.35f));
                       }});
    // The row is captured by value, so the stored builder keeps its own copy and does not lean on
    // the loop's reference.
    for (const BulletDesign& d : kBullets)
        resources.Register(std::string("Prefabs/World/") + d.name,
                           {d.name, false, [d](Engine::GameObject& go) { BuildBullet(go, d); }});
    resources.Register(EffectPath("MineExplosion"), {"MineExplosion", false, BuildMineExplosion});
    for (const Burst& b : kWorldBursts)
        resources.Register(EffectPath(b.name), {b.name, false, [b](Engine::GameObject& go) {
                                                    go.AddComponent<Framework::Effect>();
                                                    AddBurst(go, b);
                                                }});
}

void BuildWorldPool(Engine::GameObject& root) {
    auto* pool = root.AddComponent<Framework::Pool>();
    for (const Family& f : kFamilies)
        pool->objectsConfigs.push_back({f.name, root.world().resources().Find(f.path), f.count, true, "Self", true});
}

}  // namespace Content
