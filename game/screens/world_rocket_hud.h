#pragma once
// Badges that flash on the rocket itself (kept over it by the rocket's HUD anchor): its picture when a
// skin is put on, the plasma count, health, and a flash for each charged ulta. Each badge fades in, holds
// and fades out; a new call restarts it and brings its group to the front.
//
// Lifecycle:
//   1. Awake      every image of the badges is collected, inactive ones included
//   2. a call     starts the group's badge routine (real time for Present, game time for the others)
//   3. Hide       every routine stops and every group goes to 0
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "game/run/rocket_badges.h"

namespace Engine {
class CanvasGroup;
class Image;
}  // namespace Engine

namespace Velorin {

class WorldRocketHUD : public Engine::Component, public RocketBadges {
public:
    struct Badge {
        Engine::CanvasGroup* cg = nullptr;  // its own subtree
        Engine::RoutineHandle routine;
    };
    // --- template data ---
    Engine::Image* healthImage = nullptr;
    Badge present, plasma, health, shield, shockWave, bullet, slowMotion, forsage, paralyze;
    float presentAlphaTime = 0.1f, presentShowTime = 0.2f;
    float plasmaAlphaTime = 0.1f, plasmaShowTime = 0.6f;
    float chargedAlphaTime = 0.3f, chargedShowTime = 0.8f;
    float shortChargedAlphaTime = 0.1f, shortChargedShowTime = 0.4f;
    Engine::Color healthRise = Engine::Color(0.35f, 1, 0.45f, 1), healthFall = Engine::Color(1, 0.3f, 0.3f, 1);

    // RocketBadges
    void SetSprite(const Engine::SpriteRenderer& spriteRenderer) override;
    void Present() override;
    void Hide() override;
    void Paralyze() override {}
    void Unparalyze() override {}

    void ChangePlasma(int32_t prev, int32_t current, int32_t max);
    void ChangeHealth(float prev, float current, float max, bool fast);
    void ShieldCharged(bool fast) { Charged(shield, fast); }
    void ShockWaveCharged(bool fast) { Charged(shockWave, fast); }
    void BulletCharged(bool fast) { Charged(bullet, fast); }
    void SlowMotionCharged(bool fast) { Charged(slowMotion, fast); }
    void ForsageCharged(bool fast) { Charged(forsage, fast); }

protected:
    void Awake() override;

private:
    void Charged(Badge& badge, bool fast);
    float FrameTime(bool realTime) const;
    void Flash(Badge& badge, float alphaTime, float showTime, bool realTime);
    Engine::Routine Badge_Routine(Engine::CanvasGroup* cg, float alphaTime, float showTime, bool realTime);

    std::vector<Engine::Image*> images_;
};

}  // namespace Velorin
