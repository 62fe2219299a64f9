/*
 * Each frame adds the rate times the frame's seconds to the local angle, so the speed does not
 * depend on the frame rate.
 */
#include "content/spin.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace Content {

void Spin::Update() {
    transform().SetLocalAngle(transform().localAngle() + degreesPerSecond * world().time().deltaTime);
}

}  // namespace Content
