#pragma once
// The pull of one collected particle: a pooled effect that sits on the rocket while its picture flies
// from the particle to it along a progress curve. A particle caught at the rim of the reaper takes the
// whole initMinLifeTime, one caught at its centre 40 % of it. Whoever took the effect learns from its
// Returned and FullLife whether the pull completed.
//
// Awake (records initMinLifeTime) → Get → Init → each late update: picture placed, clock advanced → end
// of the effect's life.
#include "engine/curve.h"
#include "engine/handle.h"
#include "framework/effect.h"

namespace Engine {
class Collider;
class GameObject;
class Transform;
}  // namespace Engine

namespace Velorin {

class ReaperEffect : public Framework::Effect {
public:
    // --- template data ---
    Engine::Transform* particleTransform = nullptr;  // the flying picture, in its own subtree (its first child)
    Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);  // progress over 0…1
    float rotationSpeed = 360;  // degrees per second of the picture while rotation is on

    // --- one pull ---
    Engine::Handle<Engine::GameObject> from;  // the particle
    Engine::Handle<Engine::Collider> particleCollider2D;
    bool rotation = false;
    float radius = 1;
    float tt = 0;                 // seconds since Init
    float initMinLifeTime = 0;    // minLifeTime as the template set it
    Engine::Vector3 fromPosition;  // where the particle was last seen

    // Starts a pull of the particle from where it is now; radius is the reaper's, in world units.
    void Init(Engine::GameObject* from, Engine::Collider* particleCollider2D, bool rotation, float radius);
    Engine::Collider* ParticleCollider2D() const { return particleCollider2D.Get(); }

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Velorin
