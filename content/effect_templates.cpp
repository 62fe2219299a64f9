#include "content/effect_templates.h"

#include <string>

#include "content/ulta_templates.h"

#include "engine/render/particle_system.h"
#include "engine/world.h"
#include "framework/effect.h"
#include "framework/pool.h"

namespace Content {
namespace {

using Engine::Color;

// One burst of particles: how many, how fast, how long and in which colours.
struct Burst {
    const char* name;
    int count;      // instances made with the pool
    int particles;  // per burst
    Engine::MinMax speed, lifetime, size;
    Color from, to;
    float gravity;
};

const Burst kBursts[] = {
    {"Explosion", 4, 60, {1.5f, 4.5f}, {0.35f, 0.8f}, {0.12f, 0.3f}, Color(1, 0.85f, 0.35f), Color(1, 0.3f, 0.1f),
     0},
    {"PickUp", 6, 24, {0.8f, 2}, {0.25f, 0.5f}, {0.08f, 0.18f}, Color(0.55f, 1, 0.85f), Color(0.3f, 0.8f, 1), 0},
    {"Sparks", 6, 16, {2, 5}, {0.2f, 0.45f}, {0.04f, 0.1f}, Color(1, 1, 0.8f), Color(1, 0.7f, 0.3f), 3},
    // The flash of the gem counter when a flight of gems has arrived: gem-coloured glints.
    {"GemHighlight", 2, 28, {0.6f, 1.6f}, {0.3f, 0.6f}, {0.06f, 0.16f}, Color(0.6f, 1, 1), Color(0.85f, 0.45f, 1), 0},
};

std::string PathOf(const char* name) { return std::string("Prefabs/Effects/") + name; }

// A single puff of particles in world space that fade over their life.
void BuildBurst(const Burst& b, Engine::ParticleSystem& ps) {
    ps.playOnAwake = false;
    ps.looping = false;
    ps.simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    ps.duration = 0.05f;
    ps.rateOverTime = b.particles / ps.duration;
    ps.maxParticles = b.particles;
    ps.startSpeed = b.speed;
    ps.startLifetime = b.lifetime;
    ps.startSize = b.size;
    ps.startColorMin = b.from;
    ps.startColorMax = b.to;
    ps.gravity = b.gravity;
    ps.drag = 1.5f;
    ps.useColorOverLifetime = true;
    ps.colorOverLifetime = Engine::Gradient({{Color::White(), 0}, {Color::White(), 1}}, {{1, 0}, {0, 1}});
    ps.sortingOrder = 12;  // over the planets, belts and rains' objects
}

}  // namespace

void RegisterEffectTemplates(Engine::World& world) {
    RegisterUltaTemplates(world);
    for (const Burst& b : kBursts)
        world.resources().Register(PathOf(b.name), Engine::Template{b.name, false, [b](Engine::GameObject& go) {
                                                        go.AddComponent<Framework::Effect>();
                                                        BuildBurst(b, *go.AddComponent<Engine::ParticleSystem>());
                                                    }});
}

void BuildEffectsPool(Engine::GameObject& root) {
    auto* pool = root.AddComponent<Framework::Pool>();
    for (const Burst& b : kBursts)
        pool->objectsConfigs.push_back(
            {b.name, root.world().resources().Find(PathOf(b.name)), b.count, true, "Self", false});
}

}  // namespace Content
