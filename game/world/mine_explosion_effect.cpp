/*
 * Passes on what a pooled blast touches, filtered by physics layer, through Collided. Subscribers
 * are dropped at both ends of a use, so whoever takes the effect must subscribe after getting it.
 */
#include "game/world/mine_explosion_effect.h"

#include "engine/game_object.h"
#include "engine/physics/collider.h"

namespace Velorin {

void MineExplosionEffect::OnGet() {
    Collided.Clear();
    Effect::OnGet();
}

void MineExplosionEffect::OnReturn() {
    Effect::OnReturn();
    Collided.Clear();
}

void MineExplosionEffect::OnTriggerEnter(Engine::Collider& other) {
    using Engine::PhysicsLayer;
    switch (other.layer()) {
        case PhysicsLayer::Asteroid:
        case PhysicsLayer::Meteor:
        case PhysicsLayer::Kit: Collided.Invoke(&other.gameObject()); break;
        default: break;
    }
}

}  // namespace Velorin
