#include "content/ui_sparkles.h"

#include <functional>
#include <string_view>

#include "engine/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

namespace Content {
namespace {

// Each kind's emitter; lengths are fractions of the sparkles' size, times in seconds.
struct Look {
    bool looping;
    float duration, rate;
    int maxParticles;
    float radius, speed[2], drag, lifetime[2], size[2];
};
constexpr Look kLooks[] = {
    // Burst: fourteen at once, thrown out and slowing
    {false, 0.15f, 14 / 0.15f, 28, 0.2f, {0.9f, 1.8f}, 2.5f, {0.35f, 0.7f}, {0.08f, 0.18f}},
    // Glow: a few at a time, drifting over the whole area
    {true, 5, 10, 30, 0.5f, {0.05f, 0.2f}, 0, {0.6f, 1.2f}, {0.08f, 0.18f}},
    // Sparks: many, fast and short-lived, from a point
    {true, 5, 24, 40, 0.1f, {1.2f, 2.5f}, 3, {0.25f, 0.5f}, {0.1f, 0.22f}},
};

}  // namespace

Engine::ParticleSystem* AddSparkles(Engine::RectTransform& parent, const char* name, Engine::Vector2 at, float size,
                                    Engine::Color color, SparklesKind kind, Engine::Vector2 anchor) {
    Engine::RectTransform* rt = Engine::Ui::CreateRect(name, &parent, anchor, at, {size, size});
    Engine::ParticleSystem* ps = Engine::Ui::AddParticles(*rt);
    ps->useUnscaledTime = true;
    // A seed of its own: screen sparkles draw nothing from the game's generator, so a seeded game plays the same.
    ps->randomSeed = std::hash<std::string_view>{}(name) | 1;
    ps->simulationSpace = Engine::ParticleSystem::SimulationSpace::Local;
    ps->blend = Engine::BlendMode::Additive;
    ps->startColorMin = color;
    ps->startColorMax = Engine::Color::Lerp(color, Engine::Color::White(), 0.6f);
    ps->useColorOverLifetime = true;
    ps->colorOverLifetime = Engine::Gradient::TwoColors(Engine::Color::White(), Engine::Color::White().WithAlpha(0));
    ps->sizeOverLifetime = Engine::AnimationCurve({{0, 0.6f, 0, 0}, {0.3f, 1, 0, 0}, {1, 0.3f, 0, 0}});
    const Look& look = kLooks[static_cast<int>(kind)];
    ps->looping = look.looping;
    ps->duration = look.duration;
    ps->rateOverTime = look.rate;
    ps->maxParticles = look.maxParticles;
    ps->radius = size * look.radius;
    ps->startSpeed = {size * look.speed[0], size * look.speed[1]};
    ps->drag = look.drag;
    ps->startLifetime = {look.lifetime[0], look.lifetime[1]};
    ps->startSize = {size * look.size[0], size * look.size[1]};
    return ps;
}

}  // namespace Content
