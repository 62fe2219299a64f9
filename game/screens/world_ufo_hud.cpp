/*
 * Colours the UFO's health ring and flashes it on each change. A change during a flash restarts
 * the routine from the alpha reached, so the ring stays up while changes keep coming.
 */
#include "game/screens/world_ufo_hud.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace Velorin {

void WorldUfoHUD::ChangeHealth(float, float current, float maximum) {
    if (healthFillImage) {
        healthFillImage->fillAmount = 1;
        // Health 30 of 120 gives k = 0.25 and the gradient's colour at 0.75. A maximum of 0 gives
        // the colour of no health.
        const float k = maximum > 0 ? std::clamp(current / maximum, 0.0f, 1.0f) : 0;
        healthFillImage->color = healthGradientColor.Evaluate(1 - k);
    }
    StopRoutine(routine_);
    // The routine uses healthCg unchecked, so it must not start without one.
    if (healthCg && gameObject().activeInHierarchy()) routine_ = StartRoutine(ShowHide_Routine());
}

void WorldUfoHUD::Hide() {
    StopRoutine(routine_);
    if (healthCg) healthCg->alpha = 0;
}

Engine::Routine WorldUfoHUD::ShowHide_Routine() {
    const float a = std::max(healthAlphaTime, 1e-4f);
    while (healthCg->alpha < 1) {
        healthCg->alpha = std::min(1.0f, healthCg->alpha + world().time().deltaTime / a);
        co_await Engine::NextFrame{};
    }
    co_await Engine::Seconds{healthShowTime};
    while (healthCg->alpha > 0) {
        healthCg->alpha = std::max(0.0f, healthCg->alpha - world().time().deltaTime / a);
        co_await Engine::NextFrame{};
    }
}

}  // namespace Velorin
