#pragma once
// The destroying part of an ulta blast (the shield, the shock wave): reports each object on one of its
// layers that touches it, once while it is out. What the object does on the contact is its own affair.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/physics/physics_layer.h"

namespace Engine {
class GameObject;
}

namespace Velorin {

class CollidableWithLayers : public Engine::Component {
public:
    // The touching object; subscribers last while it stays enabled (cleared on enable, disable and Clear).
    Engine::Event<Engine::GameObject*> Collided;

    // --- template data ---
    std::vector<Engine::PhysicsLayer> layers;

    // Drops the subscribers and forgets what was reported.
    void Clear();

protected:
    void OnEnable() override { Clear(); }
    void OnDisable() override { Clear(); }
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    std::unordered_set<uint64_t> reported_;  // handles of the objects reported so far
};

}  // namespace Velorin
