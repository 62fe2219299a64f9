#pragma once
// The shock wave: a pooled effect whose ring grows from the rocket to radius as its animation plays
// (scale = radius × the curve at the animation's normalized time); the ring's CollidableWithLayers
// reports what it destroys. Taken and given back, the ring is at scale 1.
#include "engine/curve.h"
#include "framework/effect.h"

namespace Engine {
class Animator;
class Transform;
}  // namespace Engine

namespace Velorin {

class CollidableWithLayers;

class ShockWaveEffect : public Framework::Effect {
public:
    // --- template data (its own subtree) ---
    CollidableWithLayers* collidableWithLayers = nullptr;  // the first there when not set
    Engine::Transform* shockWave = nullptr;  // the ring; the one of collidableWithLayers when not set
    Engine::Animator* animator = nullptr;    // the first there when not set
    Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float radius = 1;  // world units at curve value 1

    void SetRadius(float value) { radius = value; }

    void OnGet() override;
    void OnReturn() override;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetRingScale(float scale);
};

}  // namespace Velorin
