#pragma once
// The shield around the rocket: a pooled effect that lives exactly the time it is given and blinks
// through its last blinkingTime seconds; its CollidableWithLayers reports what it destroys.
//
// Awake (records the colours) → Get (normal colours, no subscribers) → SetLifeTime → blinking from
// lifeTime − blinkingTime on → end of its life.
#include "engine/color.h"
#include "engine/routine.h"
#include "framework/effect.h"

namespace Engine {
class LineRenderer;
class SpriteRenderer;
}  // namespace Engine

namespace Velorin {

class CollidableWithLayers;

class ShieldEffect : public Framework::Effect {
public:
    // --- template data (its own subtree; the first of each kind there when not set) ---
    CollidableWithLayers* collidableWithLayers = nullptr;
    Engine::SpriteRenderer* glow = nullptr;
    Engine::LineRenderer* circle = nullptr;
    float blinkingTime = 1.6f;  // seconds before the end that blinking starts
    float blinkingFreq = 5;     // colour changes per second
    float alphaCoef = 0.5f;     // the transparent colours' share of alpha

    // --- recorded at creation ---
    Engine::Color glowColor, circleStartColor, circleEndColor;

    // Lives lifeTime seconds from now, blinking over the last blinkingTime of them.
    void SetLifeTime(float lifeTime);
    // Starts blinking after delay seconds (at once when not positive), until the effect ends.
    void Blinking(float delay);
    // Whether it shows its transparent colours now.
    bool IsTransparent() const { return transparent_; }

    void OnGet() override;

protected:
    void Awake() override;

private:
    void ShowColors(bool transparent);
    Engine::Routine Blinking_Routine(float delay);

    Engine::RoutineHandle blinking_;
    bool transparent_ = false;
};

}  // namespace Velorin
