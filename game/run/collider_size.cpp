#include "game/run/collider_size.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/transform.h"

namespace Velorin {

// As the physics scales the shapes: a circle by the larger scale, a capsule's ends by the scale across it.
Engine::Vector2 ColliderSize(const Engine::Collider& collider) {
    const Engine::Transform& t = collider.transform();
    Engine::Vector3 scale = t.lossyScale();
    float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    const auto* capsule = dynamic_cast<const Engine::CapsuleCollider*>(&collider);
    if (!capsule) {
        float d = 2 * collider.radius() * std::max(sx, sy);
        return {d, d};
    }
    bool vertical = capsule->direction() == Engine::CapsuleDirection::Vertical;
    float across = 2 * capsule->radius() * (vertical ? sx : sy);
    float along = std::max(across, capsule->length() * (vertical ? sy : sx));
    // The box of the turned capsule: its core segment's extent plus the round ends.
    Engine::Vector2 axis = Engine::Vector2::FromAngle(t.angle() + (vertical ? 90.0f : 0.0f)) * ((along - across) / 2);
    float r = across / 2;
    return {2 * (std::fabs(axis.x) + r), 2 * (std::fabs(axis.y) + r)};
}

}  // namespace Velorin
