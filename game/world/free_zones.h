#pragma once
// Circles where the rocket may start. Each circle is a circle collider on a descendant: its centre is the
// object's world position plus the collider's offset, its radius the collider's own (scale not applied).
// The circles' objects are deactivated at creation, so they never take part in contacts.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace Engine {
class CircleCollider;
}

namespace Velorin {

class FreeZones : public Engine::Component {
public:
    std::vector<Engine::CircleCollider*> colliders;  // descendants, inactive ones included

    // A uniformly chosen circle, a point uniformly inside it; z is the circle object's. An empty set logs
    // an error and gives the origin.
    Engine::Vector3 GetRandomPoint();
    // As GetRandomPoint, on the circle's edge.
    Engine::Vector3 GetRandomPointOnCircle();
    // (x, y) of the first and second circle object; these four collect the circles themselves when they
    // run before creation (while a layout is saved or loaded).
    Engine::Vector2 GetFirstPoint();
    Engine::Vector2 GetSecondPoint();
    // Moves the first or second circle object to (x, y, 0).
    void SetFirstPoint(Engine::Vector2 point);
    void SetSecondPoint(Engine::Vector2 point);

protected:
    void Awake() override;

private:
    void Collect();
    Engine::Vector3 RandomPoint(bool onEdge);
    Engine::CircleCollider* Zone(size_t index);
    bool collected_ = false;
};

}  // namespace Velorin
