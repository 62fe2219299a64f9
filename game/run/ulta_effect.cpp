/*
 * Filters trigger contacts by physics layer and passes the touching object on through an event,
 * whose subscribers are dropped at each take from the pool, so a user subscribes after taking it.
 */
#include "game/run/ulta_effect.h"

#include "engine/game_object.h"
#include "engine/physics/collider.h"

namespace Velorin {

void UltaEffect::OnGet() {
    Collided.Clear();
    Poolable::OnGet();
}

void UltaEffect::OnTriggerEnter(Engine::Collider& other) {
    using Engine::PhysicsLayer;
    switch (other.layer()) {
        case PhysicsLayer::Asteroid:
        case PhysicsLayer::Meteor:
        case PhysicsLayer::UfoBullet:
        case PhysicsLayer::Ufo: Collided.Invoke(&other.gameObject()); break;
        default: break;
    }
}

}  // namespace Velorin
