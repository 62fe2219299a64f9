#include "game/world/area.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace Velorin {

void Area::Awake() {
    capsuleCollider2D = GetComponent<Engine::CapsuleCollider>();
}

// Every collider of the rocket counts (its skin and its collector): it is inside while any of them is.
void Area::OnTriggerEnter(Engine::Collider& other) {
    if (other.layer() != Engine::PhysicsLayer::Rocket) return;
    ++rocketContacts_;
    contains = true;
}

void Area::OnTriggerExit(Engine::Collider& other) {
    if (other.layer() != Engine::PhysicsLayer::Rocket) return;
    if (rocketContacts_ > 0) --rocketContacts_;
    contains = rocketContacts_ > 0;
}

bool Area::IsValid() const {
    if (!forced_) return true;
    const Engine::Physics* physics = Engine::Physics::Of(world());
    return physics && physics->stepCount() > forcedAtStep_;
}

void Area::ForceContains() {
    const Engine::Physics* physics = Engine::Physics::Of(world());
    forced_ = true;
    forcedAtStep_ = physics ? physics->stepCount() : 0;
}

void Area::ShowZone(bool show) {
    if (Engine::GameObject* zone = redFieldGo.Get()) zone->SetActive(show);
}

}  // namespace Velorin
