/*
 * Recolours a glow and its particles whenever the component is enabled or disabled, with one
 * helper serving both states.
 */
#include "game/world/finish.h"

#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace Velorin {
namespace {

void Show(Engine::SpriteRenderer* glow, Engine::ParticleSystem* ps, Engine::Color color, bool play) {
    if (glow) glow->color = color;
    if (!ps) return;
    ps->startColorMin = ps->startColorMax = color;
    // Particles already in flight would otherwise keep the previous state's colour.
    ps->Clear();
    if (play) ps->Play();
}

}  // namespace

void Finish::OnEnable() {
    Show(glowSr, ps, openColor, true);
}
void Finish::OnDisable() {
    Show(glowSr, ps, closedColor, false);
}

}  // namespace Velorin
