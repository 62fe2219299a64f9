/*
 * Finds an effect's two particle systems and tints them by kind.
 */
#include "game/world/kit_effect.h"

#include "engine/render/particle_system.h"

namespace Velorin {

void KitEffect::Awake() {
    Effect::Awake();
    const auto& systems = ParticleSystems();
    // Each slot is filled separately, so a system set in the template stays.
    if (!sparksPs && !systems.empty()) sparksPs = systems[0];
    if (!shockwavePs && systems.size() > 1) shockwavePs = systems[1];
}

void KitEffect::SetMeteorKind(MeteorKind kind) {
    kind_ = kind;
    for (const auto& [k, color] : colors) {
        if (k != kind) continue;
        for (Engine::ParticleSystem* ps : {sparksPs, shockwavePs})
            if (ps) ps->startColorMin = ps->startColorMax = color;
        // The first entry for a kind wins; later duplicates are ignored.
        return;
    }
}

}  // namespace Velorin
