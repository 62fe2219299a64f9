#include "game/run/collidable_with_layers.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "game/run/handle_key.h"

namespace Velorin {

void CollidableWithLayers::Clear() {
    Collided.Clear();
    reported_.clear();
}

void CollidableWithLayers::OnTriggerEnter(Engine::Collider& other) {
    if (std::find(layers.begin(), layers.end(), other.layer()) == layers.end()) return;
    Engine::GameObject& go = other.gameObject();
    // An object with two colliders, or one that leaves and comes back, counts once.
    if (reported_.insert(HandleKey(go)).second) Collided.Invoke(&go);
}

}  // namespace Velorin
