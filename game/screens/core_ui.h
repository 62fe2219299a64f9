#pragma once
// The in-game screen of a run: the control panel (thrust, the turn buttons or the stick, slow motion and
// the shock wave, the map and rocket-HUD buttons), the gauges, the timer and the score bar, the edge
// arrows, the message column, and the way into customize mode (the rocket HUD over a paused run) and map
// mode (the camera pulled back over a paused run). It hears every event of the run controller and turns
// presses and keys back into the controller's calls; at run starts it decides on the prompts (daily
// awards, nickname, the store's review, the update check, adverts).
//
// Lifecycle (a loadable of the director's "Core" scene, beside "Core"):
//   1. Awake              its parts are the template's (its own subtree); the stick's initial place
//   2. injection          "Core", the pools, the profile's settings; every Core event heard
//   3. enabled in stage   the stick sized, poses of the controls recorded, UpdateStick, UpdateControlsSide,
//                         the player's events, the update check, the collect-plasma hint, the hand
//   4. Update             the keys; the run controls fade against the rocket HUD
//   5. disabled in stage  the player's and settings' events dropped
// Bodies: core_ui.cpp (injection, events, RunScreen), core_ui_controls.cpp (presses, keys, stick, sides),
// core_ui_modes.cpp (customize and map modes), core_ui_prompts.cpp (run-start prompts, tutorial hand),
// core_ui_sonar.cpp (edge arrows).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "game/rich_notified.h"
#include "game/run/core.h"
#include "game/run/run_controls.h"
#include "game/run/run_screen.h"

namespace Engine {
class AudioSource;
class CanvasGroup;
class GameObject;
class Image;
class Label;
class Material;
class ParticleSystem;
class RectTransform;
class Transform;
}  // namespace Engine
namespace Framework {
class Button;
class Pool;
}  // namespace Framework

namespace Velorin {

class DailyPrompts;
class Gems;
class Meteor;
class MultiButton;
class OrderedMessagesAdvanced;
class PlayerCard;
class ProfileSettings;
class RocketHUD;
class SonarArrow;
class StarsProgress;
class UfoHUD;
class WorldRocketHUD;
class WorldUfoHUD;

class CoreUI : public RichNotified, public RunScreen {
public:
    // --- template data (its own subtree) ---
    Framework::Button* pauseButton = nullptr;
    Framework::Button* mapButton = nullptr;
    Framework::Button* rocketHudButton = nullptr;
    Framework::Button* helpButton = nullptr;  // the shop's way into customize mode
    Framework::Button* leaderboardButton = nullptr;
    Framework::Button* noAdsButton = nullptr;
    MultiButton* leftMultiButton = nullptr;   // "Thrust", "SlowMotion", "ShockWave"
    MultiButton* rightMultiButton = nullptr;  // "TurnLeft", "TurnRight", "Stick"
    Framework::Button* thrustButton = nullptr;
    Framework::Button* forsageButton = nullptr;  // mirrors the thrust button's state
    Engine::RectTransform* controlsRt = nullptr;  // its children are mirrored for the other hand
    Engine::RectTransform* pointRt = nullptr;     // the mirror's axis
    std::vector<Engine::RectTransform*> toFlip;   // turned back after mirroring, so they read right
    Engine::Image* slowMotionUltaImage = nullptr;
    Engine::Image* forsageUltaImage = nullptr;
    Engine::Image* shockWaveUltaImage = nullptr;
    StarsProgress* starsProgress = nullptr;
    Engine::Label* timer = nullptr;
    Engine::Label* startProgressMaxLabel = nullptr;
    RocketHUD* rocketHud = nullptr;
    UfoHUD* ufoHud = nullptr;
    WorldRocketHUD* worldRocketHud = nullptr;
    WorldUfoHUD* worldUfoHud = nullptr;
    OrderedMessagesAdvanced* oma = nullptr;
    Framework::Pool* pool = nullptr;  // edge arrows and short messages
    DailyPrompts* dailyPrompts = nullptr;
    Engine::RectTransform* hudWantedRt = nullptr;  // where the rocket should be in customize mode
    Engine::GameObject* handGo = nullptr;          // the tutorial hand
    Engine::ParticleSystem* helpPs = nullptr;      // sparkles at the rocket-HUD button after the tutorial
    Engine::ParticleSystem* removedAdsPs = nullptr;       // a puff as the remove-ads button comes
    Engine::ParticleSystem* gasAccentuationPs = nullptr;  // glints at the thrust button until the first thrust
    Engine::AudioSource* mapAudioSource = nullptr;        // played on every toggle of map mode
    PlayerCard* playerCard = nullptr;                     // refreshed at every sync of the run
    Engine::CanvasGroup* hidableCg = nullptr;      // the run controls
    Engine::CanvasGroup* unhidableCg = nullptr;    // controls that stay with the rocket HUD
    Engine::RectTransform* stickParentRt = nullptr;
    Engine::RectTransform* stickRt = nullptr;  // the stick's base
    Engine::RectTransform* stickIcon = nullptr;
    Engine::RectTransform* stickThumbRt = nullptr;
    Engine::RectTransform* gemsFromRt = nullptr;  // put where gems start flying
    std::shared_ptr<Engine::Material> plasmaMaterial;  // its "_Glow" rises in map mode
    float plasmaMaxIntensity = 2;
    float plasmaInitIntensity = 1.5f;
    float stickThumbAngle = 16.5f;  // degrees the thumb turns about the base, by the side
    float tutorialHandDelay = 5;    // seconds alive with the rocket HUD hidden before the hand shows

    // --- found or injected ---
    Engine::Handle<Core> core;
    Engine::Handle<Framework::Pool> popups, messages;
    Engine::Handle<Gems> gems;
    Engine::Handle<ProfileSettings> profileSettings;
    // Whether the device is online now (the daily awards wait for it); none: online.
    std::function<bool()> online;

    // --- run fields ---
    Engine::Vector2 stickOrigin, stickOriginInitial;
    Engine::Vector3 prevStickDirection;
    std::map<const Engine::GameObject*, Engine::Handle<SonarArrow>> sonarArrows;
    bool firstTime = true, firstGo = true, manualHidableCgAlpha = false;
    bool customizeMode = false, mapMode = false, fromShopButton = false;

    // --- RunScreen ---
    Framework::Pool* Pool() const override { return pool; }
    void Restart() override;
    void ShowRemovedAds(bool show) override;
    void UpdateProgressBar(int32_t score, int32_t maxScore) override;
    void HideOnDeath() override;
    void HideRocketHUD() override;
    void ShowShieldTimer(float seconds) override;
    void HideShieldTimer() override;
    void ShowSlowMotionUlta() override;
    void MsgToOma(Framework::Poolable* message) override;
    bool IsCustomizeMode() const override { return customizeMode; }
    float GetCustomizeOffset() const override;
    void FlyGems(int32_t count, Engine::Vector3 from, float seconds, std::function<void()> arrived) override;

    bool IsMapMode() const { return mapMode; }
    // Entry points for controls of the scene and the development popup.
    void ShowFairPopup();
    void ShowSalePopup();
    void CheckDailyAwardsPopup();
    void ShowCalendar(int32_t day, std::function<void()> onComplete);
    void MsgToGlobalOma(Framework::Poolable* message);

    // --- called by the settings popup (through the profile's settings events) ---
    void UpdateStick();
    void UpdateControlsSide();

    // --- control handlers ---
    void OnThrustPress(bool freq, Engine::Vector2 screen);
    void OnThrustRelease(bool freq);
    void OnTurnLeftPress(bool freq, Engine::Vector2 screen);
    void OnTurnLeftRelease(bool freq);
    void OnTurnRightPress(bool freq, Engine::Vector2 screen);
    void OnTurnRightRelease(bool freq);
    void OnSlowMotionPress(bool freq, Engine::Vector2 screen);
    void OnSlowMotionRelease(bool freq);
    void OnShockWavePress(bool freq, Engine::Vector2 screen);
    void OnShockWaveRelease(bool freq);
    void OnStickPress(bool freq, Engine::Vector2 screen);
    void OnStickMove(Engine::Vector2 screen);
    void OnStickRelease(bool freq);
    void OnMapButtonClick();
    void OnRocketHudButtonClick();
    void OnHelpButtonPress();
    void OnHelpButtonClick();
    void OnPauseButtonClick();
    void OnLeaderboardButtonClick();
    void OnNoAdsButtonClick();

    // The stick's direction of a touch: in the base's parent (mirrored with its panel), from stickOrigin,
    // at most stick.radius long.
    Engine::Vector3 GetStickDirection(Engine::Vector2 screen) const;
    // The stick's turn for a touch (Core.forceRotateDelta), after the press.
    void ComputeStickAngleDelta(Engine::Vector2 screen);

    void ToggleCustomizeMode();
    void ToggleMapMode();

    // --- director hooks ---
    void InjectDependencies() override;
    void OnEnabledInStage() override;
    void OnDisabledInStage() override;

protected:
    void Awake() override;
    void Update() override;

private:
    // core_ui.cpp
    void Subscribe(Core& c);
    // The rocket's and the UFO's badges, and the anchors that keep them over their objects.
    void HangBadges();
    void Core_Sync(Core::RocketTask& task);
    void Core_StateChanged(Core::State state);
    void SetGauge(Engine::Image* gauge, float value);
    static std::string FormatTime(float seconds);
    // core_ui_controls.cpp
    // Hands what the person holds to the run (unless an autopilot flies it); the run's RunControlsTap hears it.
    void HandControls();
    // A press of an ulta control (or a held one's repeat): handed over as a press, then let go of at once,
    // so that only the panel's own repeats fire it again.
    void HandUltaPress(bool RunControls::*control, bool RunControls::*repeat, bool freq);
    void Keys();
    void FollowRocketHud();
    float StickRadius() const;
    float StickBias() const;
    bool ControlsOnRight() const;
    void MirrorControls(float angle);
    // core_ui_modes.cpp
    bool RocketAlive() const;
    // An analytics event of the screen, by name.
    void LogAction(const char* name) const;
    // core_ui_prompts.cpp
    void RunStartPrompts();
    void StartUpdateCheck();
    Engine::Routine CollectPlasma_Routine();
    Engine::Routine Nickname_Routine();
    Engine::Routine TutorialHand_Routine();
    Engine::Routine GasAccentuation_Routine();
    // core_ui_sonar.cpp
    void TakeArrow(const char* name, Engine::GameObject* target, std::function<bool()> func = {});
    void ReturnArrow(const Engine::GameObject* target);
    void Core_MeteorGot(Meteor* meteor);

    // A recorded pose of a control: its rectangle's placement and its scale.
    struct Pose {
        Engine::Vector2 anchorMin, anchorMax, pivot, position;
        Engine::Vector3 scale;
    };
    std::vector<Pose> controlsInitPoses_;
    std::vector<Engine::Vector3> toFlipInitScales_;
    Engine::RoutineHandle nickname_, hand_, collectPlasma_, gas_;
    Engine::EventToken removeAdsToken_ = 0, stickToken_ = 0, sideToken_ = 0;
    Engine::Handle<Player> removeAdsFrom_;
    bool recorded_ = false;
    bool stickPressed_ = false;
    RunControls controls_;            // what the person holds now
    RunControls handed_;              // what reached the run last
    const void* handedTask_ = nullptr;  // the run handed_ belongs to
    bool badgesHung_ = false;
};

}  // namespace Velorin
