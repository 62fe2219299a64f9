/*
 * Flies a picture from a particle to this object's own position during the effect's minimum life.
 * Awake keeps the template's lifetime, Init derives each pull's lifetime from it, and LateUpdate
 * places the picture by the elapsed share.
 */
#include "game/run/reaper_effect.h"

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/physics/collider.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace Velorin {

void ReaperEffect::Awake() {
    Effect::Awake();
    if (!particleTransform) particleTransform = transform().GetChild(0);
    initMinLifeTime = MinLifeTime();
}

void ReaperEffect::Init(Engine::GameObject* particle, Engine::Collider* collider, bool rotate, float reaperRadius) {
    from = particle;
    particleCollider2D = collider;
    rotation = rotate;
    radius = reaperRadius;
    tt = 0;
    fromPosition = particle ? particle->transform().position() : transform().position();
    if (particleTransform) {
        particleTransform->SetPosition(fromPosition);
        particleTransform->SetLocalAngle(0);
    }
    // Distance 1.5 in radius 3 gives share 0.5 and 0.4 + 0.3 = 0.7 of the template's life.
    // Starting from initMinLifeTime keeps a reused effect from shortening pull after pull.
    float distance = Engine::Vector3::Distance(fromPosition, transform().position());
    float share = radius > 0 ? Engine::Mathf::Clamp01(distance / radius) : 1.0f;
    SetMinLifeTime(initMinLifeTime * (0.4f + 0.6f * share));
}

void ReaperEffect::LateUpdate() {
    // A particle that moves on (a turning bunch) is followed; one that is gone is left where it was.
    if (Engine::GameObject* particle = from.Get()) fromPosition = particle->transform().position();
    float life = MinLifeTime();
    // A life of zero counts as finished, which also avoids dividing by it.
    float progress = Engine::Mathf::Clamp01(curve.Evaluate(life > 0 ? Engine::Mathf::Clamp01(tt / life) : 1.0f));
    float dt = world().time().deltaTime;
    if (particleTransform) {
        particleTransform->SetPosition(Engine::Vector3::Lerp(fromPosition, transform().position(), progress));
        if (rotation) particleTransform->SetLocalAngle(particleTransform->localAngle() + rotationSpeed * dt);
    }
    // Advanced after placing, so the first update following Init evaluates the curve at 0.
    tt += dt;
}

}  // namespace Velorin
