#pragma once
// The health badge over the UFO: always a full ring whose colour runs along a gradient from full health
// to none; each change shows it for a while (game time).
#include "engine/component.h"
#include "engine/curve.h"
#include "engine/routine.h"
#include "game/run/ufo_badge.h"

namespace Engine {
class CanvasGroup;
class Image;
}  // namespace Engine

namespace Velorin {

class WorldUfoHUD : public Engine::Component, public UfoBadge {
public:
    // --- template data (its own subtree) ---
    Engine::Image* healthFillImage = nullptr;
    Engine::Gradient healthGradientColor;  // its start is full health
    Engine::CanvasGroup* healthCg = nullptr;
    float healthAlphaTime = 0.3f, healthShowTime = 2;

    void ChangeHealth(float previous, float current, float maximum) override;
    void Hide() override;

private:
    Engine::Routine ShowHide_Routine();
    Engine::RoutineHandle routine_;
};

}  // namespace Velorin
