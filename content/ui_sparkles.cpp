#include "content/ui_sparkles.h"

#include <functional>
#include <string_view>

#include "engine/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

namespace Content {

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
    switch (kind) {
        case SparklesKind::Burst:
            ps->looping = false;
            ps->duration = 0.15f;
            ps->rateOverTime = 14 / ps->duration;
            ps->maxParticles = 28;
            ps->radius = size * 0.2f;
            ps->startSpeed = {size * 0.9f, size * 1.8f};
            ps->drag = 2.5f;
            ps->startLifetime = {0.35f, 0.7f};
            ps->startSize = {size * 0.08f, size * 0.18f};
            break;
        case SparklesKind::Glow:
            ps->looping = true;
            ps->rateOverTime = 10;
            ps->maxParticles = 30;
            ps->radius = size * 0.5f;
            ps->startSpeed = {size * 0.05f, size * 0.2f};
            ps->startLifetime = {0.6f, 1.2f};
            ps->startSize = {size * 0.06f, size * 0.14f};
            break;
        case SparklesKind::Sparks:
            ps->looping = true;
            ps->rateOverTime = 24;
            ps->maxParticles = 40;
            ps->radius = size * 0.1f;
            ps->startSpeed = {size * 1.2f, size * 2.5f};
            ps->drag = 3;
            ps->startLifetime = {0.25f, 0.5f};
            ps->startSize = {size * 0.1f, size * 0.22f};
            break;
    }
    return ps;
}

}  // namespace Content
