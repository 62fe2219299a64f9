/*
 * Fades small badges in and out, each through its own canvas group and routine. The public calls
 * pick a badge and its times and end in Flash, which replaces the running routine with a new one.
 * Different badges can therefore overlap, while one badge never has two routines writing its
 * alpha.
 */
#include "game/screens/world_rocket_hud.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace Velorin {

float WorldRocketHUD::FrameTime(bool realTime) const {
    return realTime ? world().time().unscaledDeltaTime : world().time().deltaTime;
}

void WorldRocketHUD::Awake() { images_ = gameObject().GetComponentsInChildren<Engine::Image>(true); }

void WorldRocketHUD::SetSprite(const Engine::SpriteRenderer& spriteRenderer) {
    // The health image keeps its own sprite; every other image collected in Awake takes the
    // skin's.
    for (Engine::Image* image : images_)
        if (image != healthImage) image->sprite = spriteRenderer.sprite;
}

void WorldRocketHUD::Present() { Flash(present, presentAlphaTime, presentShowTime, true); }

void WorldRocketHUD::ChangePlasma(int32_t, int32_t, int32_t) { Flash(plasma, plasmaAlphaTime, plasmaShowTime, false); }

void WorldRocketHUD::ChangeHealth(float prev, float current, float, bool fast) {
    // Unchanged health counts as a rise: 5 to 3 takes healthFall, 5 to 5 healthRise.
    if (healthImage) healthImage->color = current < prev ? healthFall : healthRise;
    Charged(health, fast);
}

void WorldRocketHUD::Charged(Badge& badge, bool fast) {
    if (fast) Flash(badge, shortChargedAlphaTime, shortChargedShowTime, false);
    else Flash(badge, chargedAlphaTime, chargedShowTime, false);
}

void WorldRocketHUD::Hide() {
    for (Badge* b : {&present, &plasma, &health, &shield, &shockWave, &bullet, &slowMotion, &forsage, &paralyze}) {
        StopRoutine(b->routine);
        if (b->cg) b->cg->alpha = 0;
    }
}

void WorldRocketHUD::Flash(Badge& badge, float alphaTime, float showTime, bool realTime) {
    StopRoutine(badge.routine);
    // The old routine is already stopped by now, so on an inactive object the badge gets no new
    // one.
    if (!badge.cg || !gameObject().activeInHierarchy()) return;
    badge.cg->transform().SetAsLastSibling();
    badge.routine = StartRoutine(Badge_Routine(badge.cg, alphaTime, showTime, realTime));
}

Engine::Routine WorldRocketHUD::Badge_Routine(Engine::CanvasGroup* cg, float alphaTime, float showTime,
                                              bool realTime) {
    // The floor keeps a fade time of 0 from dividing by zero; the fade then takes about a frame.
    const float a = std::max(alphaTime, 1e-4f);
    // The fade starts from the present alpha, so a restart does not blink: from 0.5 with an
    // alphaTime of 0.3 it takes 0.15 s.
    while (cg->alpha < 1) {
        cg->alpha = std::min(1.0f, cg->alpha + FrameTime(realTime) / a);
        co_await Engine::NextFrame{};
    }
    for (float held = 0; held < showTime; held += FrameTime(realTime)) co_await Engine::NextFrame{};
    while (cg->alpha > 0) {
        cg->alpha = std::max(0.0f, cg->alpha - FrameTime(realTime) / a);
        co_await Engine::NextFrame{};
    }
}

}  // namespace Velorin
