/*
 * Turns particles entering a circle trigger into pooled pull effects and reports those that
 * finish. OnTriggerEnter picks the effect by layer, and Pull deactivates the particle and
 * subscribes to the effect's Returned. That callback settles the syringe count and raises
 * Collected.
 */
#include "game/run/reaper.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "framework/pool.h"
#include "game/run/reaper_effect.h"

namespace Velorin {

void Reaper::Awake() {
    if (!trigger) trigger = GetComponent<Engine::CircleCollider>();
    if (!pool) pool = gameObject().GetComponentInChildren<Framework::Pool>(true);
}

void Reaper::SetRadius(float radius) {
    if (trigger) trigger->SetRadius(radius);
}

void Reaper::Kill() {
    if (trigger) trigger->SetEnabled(false);
}

void Reaper::Revive() {
    if (trigger) trigger->SetEnabled(true);
}

void Reaper::OnTriggerEnter(Engine::Collider& other) {
    switch (other.layer()) {
        case Engine::PhysicsLayer::Plasma: Pull(other, "Reaper", false); break;
        case Engine::PhysicsLayer::Syringe: Pull(other, "SyringeReaper", true); break;
        default: break;
    }
}

void Reaper::Pull(Engine::Collider& particle, const char* effectName, bool syringe) {
    Framework::Pool* effects = pool.Get();
    // Both early returns come before the particle is deactivated, so with no pool or no effect to
    // take it stays in the map.
    if (!effects) return;
    auto* effect = effects->Get<ReaperEffect>(effectName);
    if (!effect) return;
    // The particle leaves the map now; its picture flies in its place.
    particle.gameObject().SetActive(false);
    // The circle's size in world units: radius 2 under scale (1.5, -1) gives 2 * 1.5 = 3.
    Engine::Vector3 scale = transform().lossyScale();
    float radius = trigger ? trigger->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y)) : 0;
    effect->Init(&particle.gameObject(), &particle, syringe ? false : rotation, radius);
    if (syringe) ++syringeCount;
    // Handles let the callback notice that either object is gone. The count drops before the
    // FullLife check, so a syringe pull cut short is released too.
    Engine::Handle<Reaper> self = this;
    Engine::Handle<ReaperEffect> pull = effect;
    effect->Returned.Subscribe([self, pull, syringe](Framework::Poolable*) {
        Reaper* reaper = self.Get();
        ReaperEffect* done = pull.Get();
        if (!reaper || !done) return;
        if (syringe) reaper->syringeCount = std::max(0, reaper->syringeCount - 1);
        if (!done->FullLife()) return;
        if (Engine::Collider* collider = done->ParticleCollider2D()) reaper->Collected.Invoke(*collider);
    });
}

}  // namespace Velorin
