/*
 * Scales a ring in step with an animation: each Update reads the animator's progress and turns it
 * into a size through the curve and radius. The ring returns to scale 1 on both OnGet and
 * OnReturn, so no size carries over between uses.
 */
#include "game/run/shock_wave_effect.h"

#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/transform.h"
#include "game/run/collidable_with_layers.h"

namespace Velorin {

void ShockWaveEffect::Awake() {
    Effect::Awake();
    if (!collidableWithLayers) collidableWithLayers = gameObject().GetComponentInChildren<CollidableWithLayers>(true);
    // Relies on the lookup above having run first.
    if (!shockWave && collidableWithLayers) shockWave = &collidableWithLayers->transform();
    if (!animator) animator = gameObject().GetComponentInChildren<Engine::Animator>(true);
}

void ShockWaveEffect::OnGet() {
    SetRingScale(1);
    if (collidableWithLayers) collidableWithLayers->Clear();
    Effect::OnGet();
}

void ShockWaveEffect::OnReturn() {
    Effect::OnReturn();
    SetRingScale(1);
}

void ShockWaveEffect::Update() {
    if (!animator) return;
    // Clamped so that the ring holds its final size once the time passes 1. With radius 6 and the
    // default linear curve, 0.5 gives scale 3.
    float t = Engine::Mathf::Clamp01(animator->GetCurrentAnimatorStateInfo().normalizedTime);
    SetRingScale(radius * curve.Evaluate(t));
}

void ShockWaveEffect::SetRingScale(float scale) {
    if (!shockWave) return;
    Engine::Vector3 s = shockWave->localScale();
    shockWave->SetLocalScale({scale, scale, s.z});
}

}  // namespace Velorin
