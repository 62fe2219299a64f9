/*
 * Controls how a pooled shield looks during its life. Awake records the original colours once, and
 * ShowColors computes every change from those records, so repeated blinking never wears the alpha
 * down. SetLifeTime sets the end of the effect and starts the routine that alternates the two
 * looks.
 */
#include "game/run/shield_effect.h"

#include "engine/game_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/run/collidable_with_layers.h"

namespace Velorin {

void ShieldEffect::Awake() {
    Effect::Awake();
    if (!collidableWithLayers) collidableWithLayers = gameObject().GetComponentInChildren<CollidableWithLayers>(true);
    if (!glow) glow = gameObject().GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (!circle) circle = gameObject().GetComponentInChildren<Engine::LineRenderer>(true);
    if (glow) glowColor = glow->color;
    if (circle) {
        circleStartColor = circle->startColor;
        circleEndColor = circle->endColor;
    }
}

void ShieldEffect::OnGet() {
    if (collidableWithLayers) collidableWithLayers->Clear();
    ShowColors(false);
    Effect::OnGet();
}

void ShieldEffect::SetLifeTime(float lifeTime) {
    // A life of 5 seconds with blinkingTime 1.6 waits 3.4 seconds; a life of 1 second gives -0.6,
    // so blinking starts at once.
    Blinking(lifeTime - blinkingTime);
    SetMinLifeTime(lifeTime);
}

void ShieldEffect::Blinking(float delay) {
    // The earlier routine has to stop first, or two of them would switch the colours against each
    // other.
    StopRoutine(blinking_);
    blinking_ = StartRoutine(Blinking_Routine(delay));
}

void ShieldEffect::ShowColors(bool transparent) {
    transparent_ = transparent;
    // A recorded alpha of 0.8 with alphaCoef 0.5 is shown as 0.4.
    float k = transparent ? alphaCoef : 1.0f;
    if (glow) glow->color = glowColor.WithAlpha(glowColor.a * k);
    if (circle) {
        circle->startColor = circleStartColor.WithAlpha(circleStartColor.a * k);
        circle->endColor = circleEndColor.WithAlpha(circleEndColor.a * k);
    }
}

// Runs until the effect is given back, which stops it.
Engine::Routine ShieldEffect::Blinking_Routine(float delay) {
    if (delay > 0) co_await Engine::Seconds{delay};
    // Five changes per second make each look last 0.2 seconds. A frequency of zero or less avoids
    // the division and waits so long that the shield in effect stays transparent.
    float half = blinkingFreq > 0 ? 1 / blinkingFreq : 1e9f;
    for (bool transparent = true;; transparent = !transparent) {
        ShowColors(transparent);
        co_await Engine::Seconds{half};
    }
}

}  // namespace Velorin
