#pragma once
// What the run controller asks of the in-game screen ("CoreUI" implements it): the calls a run makes on
// its controls, gauges, message column and gem counter. A scene whose "CoreUI" has none gets the logged
// stand-in, so a run plays (and says what it would have shown) without the screen.
#include <cstdint>
#include <functional>

#include "engine/math.h"

namespace Framework {
class Pool;
class Poolable;
}  // namespace Framework

namespace Velorin {

class RunScreen {
public:
    virtual ~RunScreen() = default;
    // The screen's own pool of short messages; null when it has none.
    virtual Framework::Pool* Pool() const = 0;
    // Everything out of its pool goes back.
    virtual void Restart() = 0;
    virtual void ShowRemovedAds(bool show) = 0;
    virtual void UpdateProgressBar(int32_t score, int32_t maxScore) = 0;
    // The rocket HUD goes for the rocket's death.
    virtual void HideOnDeath() = 0;
    virtual void HideRocketHUD() = 0;
    virtual void ShowShieldTimer(float seconds) = 0;
    virtual void HideShieldTimer() = 0;
    virtual void ShowSlowMotionUlta() = 0;
    // Adds the message to the screen's column, which drops it when it goes back to its pool.
    virtual void MsgToOma(Framework::Poolable* message) = 0;
    virtual bool IsCustomizeMode() const = 0;
    // How far the camera target is lowered in customize mode (world units).
    virtual float GetCustomizeOffset() const = 0;
    // count gems fly from the world point to the gem counter over seconds; arrived runs when they land.
    virtual void FlyGems(int32_t count, Engine::Vector3 from, float seconds, std::function<void()> arrived) = 0;
};

// Says each call in the log and answers as an empty screen would; gems land at once.
class LoggedRunScreen final : public RunScreen {
public:
    Framework::Pool* Pool() const override { return nullptr; }
    void Restart() override;
    void ShowRemovedAds(bool show) override;
    void UpdateProgressBar(int32_t score, int32_t maxScore) override;
    void HideOnDeath() override;
    void HideRocketHUD() override;
    void ShowShieldTimer(float seconds) override;
    void HideShieldTimer() override;
    void ShowSlowMotionUlta() override;
    void MsgToOma(Framework::Poolable* message) override;
    bool IsCustomizeMode() const override { return false; }
    float GetCustomizeOffset() const override { return 0; }
    void FlyGems(int32_t count, Engine::Vector3 from, float seconds, std::function<void()> arrived) override;
};

}  // namespace Velorin
