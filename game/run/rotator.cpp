/*
 * Advances its object's local angle by speed times frame time, wrapping 350 plus 18 to 8.
 */
#include "game/run/rotator.h"

#include "engine/transform.h"
#include "engine/world.h"

namespace Velorin {

void Rotator::Update() {
    Engine::Transform& t = transform();
    t.SetLocalAngle(Engine::Mathf::Repeat(t.localAngle() + angleSpeed * world().time().deltaTime, 360.0f));
}

}  // namespace Velorin
