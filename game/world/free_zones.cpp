#include "game/world/free_zones.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/world.h"

namespace Velorin {

void FreeZones::Awake() {
    Collect();
    // The zones are read, never touched.
    for (Engine::CircleCollider* c : colliders) c->gameObject().SetActive(false);
}

void FreeZones::Collect() {
    colliders = gameObject().GetComponentsInChildren<Engine::CircleCollider>(true);
    collected_ = true;
}

Engine::CircleCollider* FreeZones::Zone(size_t index) {
    if (!collected_) Collect();
    if (index < colliders.size()) return colliders[index];
    Engine::Log::Error("[FreeZones \"" + gameObject().name() + "\"] No zone " + std::to_string(index + 1) +
                       " (there are " + std::to_string(colliders.size()) + ")");
    return nullptr;
}

Engine::Vector3 FreeZones::RandomPoint(bool onEdge) {
    if (!collected_) Collect();
    if (colliders.empty()) {
        Engine::Log::Error("[FreeZones \"" + gameObject().name() + "\"] No zone to start in");
        return {};
    }
    Engine::Random& random = world().random();
    const Engine::CircleCollider& zone = *colliders[random.Range(0, static_cast<int>(colliders.size()))];
    Engine::Vector2 u = onEdge ? random.Direction() : random.InsideUnitCircle();
    Engine::Vector3 at = zone.transform().position();
    Engine::Vector2 center = at.xy() + zone.offset();
    return Engine::Vector3(center + u * zone.radius(), at.z);
}

Engine::Vector3 FreeZones::GetRandomPoint() {
    return RandomPoint(false);
}
Engine::Vector3 FreeZones::GetRandomPointOnCircle() {
    return RandomPoint(true);
}

Engine::Vector2 FreeZones::GetFirstPoint() {
    Engine::CircleCollider* zone = Zone(0);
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

}  // namespace Velorin
