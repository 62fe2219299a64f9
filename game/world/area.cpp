#include "game/world/area.h"

namespace Velorin {
bool Area::IsValid() const { return !forced_; }
void Area::ForceContains() { forced_ = true; }
void Area::ShowZone(bool) {}
void Area::Awake() {}
void Area::OnTriggerEnter(Engine::Collider&) {}
void Area::OnTriggerExit(Engine::Collider&) {}
}  // namespace Velorin
