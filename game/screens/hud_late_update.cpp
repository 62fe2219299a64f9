/*
 * Runs both flagpoles' manual update from LateUpdate, the rocket's first, passing over an empty
 * handle.
 */
#include "game/screens/hud_late_update.h"

#include "engine/render/camera.h"
#include "framework/hud_flagpole.h"

namespace Velorin {

void HUDLateUpdate::LateUpdate() {
    if (Framework::HUDFlagpole* f = rocketHudFlagpole.Get()) f->LateUpdateManual();
    if (Framework::HUDFlagpole* f = ufoHudFlagpole.Get()) f->LateUpdateManual();
}

}  // namespace Velorin
