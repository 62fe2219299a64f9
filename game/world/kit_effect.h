#pragma once
// The pooled effect of a rain's object (a kit's glow or pick-up sparkle): one template serves every kind,
// tinted by the colour listed for the kind it is shown for.
#include <utility>
#include <vector>

#include "engine/color.h"
#include "framework/effect.h"
#include "game/world/meteor_kind.h"

namespace Engine {
class ParticleSystem;
}

namespace Velorin {

class KitEffect : public Framework::Effect {
public:
    // --- template data ---
    std::vector<std::pair<MeteorKind, Engine::Color>> colors;
    // In its own subtree; the first two particle systems below it when not set.
    Engine::ParticleSystem* sparksPs = nullptr;
    Engine::ParticleSystem* shockwavePs = nullptr;

    // Both systems start their particles in the kind's colour; a kind without a colour changes nothing.
    void SetMeteorKind(MeteorKind kind);
    MeteorKind Kind() const { return kind_; }

protected:
    void Awake() override;

private:
    MeteorKind kind_ = MeteorKind::Meteor;
};

}  // namespace Velorin
