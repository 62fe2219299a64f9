#pragma once
// The pause over a run: it pauses the game while shown (the director counts it), leads to the settings,
// and to the menu cover of the curtain. Shown by the run's pause control (Show) and after a long absence
// (ShowAfterAbsence).
//
// Lifecycle:
//   1. InjectDependencies (first get)  the "Popups" pool, the curtain and the application
//   2. OnGet                           the game paused; from and to the top
//   3. OnReturn                        the game resumed
#include "engine/handle.h"
#include "game/popup.h"

namespace Framework {
class Curtain;
class Pool;
}  // namespace Framework

namespace Velorin {

class App;

class PausePopup : public Popup {
public:
    static constexpr double kAbsenceSeconds = 3;

    Engine::Handle<Framework::Pool> popups;
    Engine::Handle<Framework::Curtain> curtain;
    Engine::Handle<App> app;

    // Gets "Pause" from the world's "Popups" pool; null when it cannot (said in the log).
    static PausePopup* Show(Engine::World& world);
    // The return after secondsAway of absence: the pause is shown only after more than kAbsenceSeconds,
    // outside a stage transition, with neither "Victory" nor "Nickname" out, the curtain closed and the
    // director not paused. The popup shown, or null.
    static PausePopup* ShowAfterAbsence(Engine::World& world, double secondsAway);

    // The curtain's menu cover over the paused game; the screen's canvases come back with its play button.
    void OnMenuButtonClick();
    // To the settings, leaving downward.
    void OnSettingsButtonClick();

    void InjectDependencies() override;
    void OnGet() override;

private:
    void SetCanvases(bool enabled);
};

}  // namespace Velorin
