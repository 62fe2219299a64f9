/*
 * Reads and moves the first two start circles by index. The four point methods go through Zone,
 * which gathers the colliders on first use, so they need no earlier set-up call.
 */
#include "game/world/free_zones.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/world.h"

namespace Velorin {
Engine::Vector3 FreeZones::GetRandomPoint() { return {}; }
Engine::Vector3 FreeZones::GetRandomPointOnCircle() { return {}; }
Engine::Vector2 FreeZones::GetFirstPoint() {
    Engine::CircleCollider* zone = Zone(0);
    // A missing circle reads as (0, 0), the same as one placed at the origin; only the logged
    // error tells them apart.
    return zone ? zone->transform().position().xy() : Engine::Vector2();
}

Engine::Vector2 FreeZones::GetSecondPoint() {
    Engine::CircleCollider* zone = Zone(1);
    return zone ? zone->transform().position().xy() : Engine::Vector2();
}

void FreeZones::SetFirstPoint(Engine::Vector2 point) {
    if (Engine::CircleCollider* zone = Zone(0)) zone->transform().SetPosition({point.x, point.y, 0});
}

void FreeZones::SetSecondPoint(Engine::Vector2 point) {
    if (Engine::CircleCollider* zone = Zone(1)) zone->transform().SetPosition({point.x, point.y, 0});
}
void FreeZones::Awake() {}
void FreeZones::Collect() {
    colliders = gameObject().GetComponentsInChildren<Engine::CircleCollider>(true);
    // A separate flag, rather than a test for an empty list, keeps a set without circles from
    // being searched again on each call.
    collected_ = true;
}
Engine::Vector3 FreeZones::RandomPoint(bool) { return {}; }
Engine::CircleCollider* FreeZones::Zone(size_t index) {
    if (!collected_) Collect();
    if (index < colliders.size()) return colliders[index];
    Engine::Log::Error("[FreeZones \"" + gameObject().name() + "\"] No zone " + std::to_string(index + 1) +
                       " (there are " + std::to_string(colliders.size()) + ")");
    return nullptr;
}
}  // namespace Velorin
