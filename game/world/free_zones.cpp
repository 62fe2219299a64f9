#include "game/world/free_zones.h"

namespace Velorin {
Engine::Vector3 FreeZones::GetRandomPoint() { return {}; }
Engine::Vector3 FreeZones::GetRandomPointOnCircle() { return {}; }
Engine::Vector2 FreeZones::GetFirstPoint() { return {}; }
Engine::Vector2 FreeZones::GetSecondPoint() { return {}; }
void FreeZones::SetFirstPoint(Engine::Vector2) {}
void FreeZones::SetSecondPoint(Engine::Vector2) {}
void FreeZones::Awake() {}
void FreeZones::Collect() {}
Engine::Vector3 FreeZones::RandomPoint(bool) { return {}; }
Engine::CircleCollider* FreeZones::Zone(size_t) { return nullptr; }
}  // namespace Velorin
