// The in-game screen's controls: the inner buttons' handlers, the keys of desktop play, the stick, the
// choice between the stick and the turn buttons and the mirrored layout for the other hand.
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/input/key_code.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/autopilot.h"
#include "framework/button.h"
#include "framework/curtain.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/data/player_profile.h"
#include "game/monetization/purchaser.h"
#include "game/screens/core_ui.h"
#include "game/screens/multi_button.h"
#include "game/screens/pause_popup.h"
#include "game/screens/rocket_hud.h"

namespace Velorin {

namespace {

// Scripts and testers read which control was pressed or released.
void Trace(const char* control, bool down) {
    Engine::Log::Debug(std::string("[CoreUI] ") + control + (down ? " pressed" : " released"));
}

void SetInnerActive(MultiButton* panel, const char* name, bool on) {
    if (!panel) return;
    if (Engine::RectTransform* rt = panel->GetInnerButton(name)) rt->gameObject().SetActive(on);
}

}  // namespace

// ----- the inner buttons -----

void CoreUI::OnThrustPress(bool, Engine::Vector2) {
    Trace("Thrust", true);
    controls_.thrust = true;
    HandControls();
}

void CoreUI::OnThrustRelease(bool) {
    Trace("Thrust", false);
    controls_.thrust = false;
    HandControls();
    if (mapMode) ToggleMapMode();
}

void CoreUI::OnTurnLeftPress(bool, Engine::Vector2) {
    Trace("TurnLeft", true);
    controls_.left = true;
    HandControls();
}

void CoreUI::OnTurnLeftRelease(bool) {
    Trace("TurnLeft", false);
    controls_.left = false;
    HandControls();
    if (mapMode) ToggleMapMode();
}

void CoreUI::OnTurnRightPress(bool, Engine::Vector2) {
    Trace("TurnRight", true);
    controls_.right = true;
    HandControls();
}

void CoreUI::OnTurnRightRelease(bool) {
    Trace("TurnRight", false);
    controls_.right = false;
    HandControls();
    if (mapMode) ToggleMapMode();
}

void CoreUI::OnSlowMotionPress(bool freq, Engine::Vector2) {
    if (!freq) Trace("SlowMotion", true);
    HandUltaPress(&RunControls::slowMotion, &RunControls::slowMotionRepeat, freq);
}

void CoreUI::OnSlowMotionRelease(bool) {
    Trace("SlowMotion", false);
    if (mapMode) ToggleMapMode();
}

void CoreUI::OnShockWavePress(bool freq, Engine::Vector2) {
    if (!freq) Trace("ShockWave", true);
    HandUltaPress(&RunControls::shockWave, &RunControls::shockWaveRepeat, freq);
}

void CoreUI::OnShockWaveRelease(bool) {
    Trace("ShockWave", false);
    if (mapMode) ToggleMapMode();
}

void CoreUI::OnPauseButtonClick() {
    if (popups && !popups->IsGotAny()) PausePopup::Show(world());
}

void CoreUI::OnLeaderboardButtonClick() {
    Framework::Pool* p = popups.Get();
    if (p && p->familyByName.count("Rating")) p->Get("Rating");
}

void CoreUI::OnNoAdsButtonClick() {
    const Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    if (Purchaser* purchaser = d ? d->Get<Purchaser>("Purchaser") : nullptr) purchaser->BuyRemoveAds();
}

// ----- the stick -----

float CoreUI::StickRadius() const {
    const auto tree = CurrentBalance();
    return tree && tree->stick ? tree->stick->radius : 0;
}

float CoreUI::StickBias() const {
    const auto tree = CurrentBalance();
    return tree && tree->stick ? tree->stick->biasPercents : 0;
}

bool CoreUI::ControlsOnRight() const { return playerProfile && playerProfile->turnControlsOnRight; }

Engine::Vector3 CoreUI::GetStickDirection(Engine::Vector2 screen) const {
    if (!stickParentRt) return {};
    Engine::Vector2 d = Engine::LocalPointOf(*stickParentRt, screen) - stickOrigin;
    const float r = StickRadius();
    if (r > 0 && d.Magnitude() > r) d = d.Normalized() * r;
    // In the mirrored panel the touch is mirrored too; the flight step turns a stick on the right the other
    // way, so that on either side the rocket turns as the thumb goes round.
    return Engine::Vector3(d);
}

void CoreUI::OnStickPress(bool, Engine::Vector2 screen) {
    stickPressed_ = true;
    if (stickRt && stickParentRt) {
        const bool jump = playerProfile && playerProfile->stickOriginEverytimeNew;
        stickRt->SetAnchoredPosition(jump ? Engine::LocalPointOf(*stickParentRt, screen) : stickOriginInitial);
        stickOrigin = stickRt->anchoredPosition();
    }
    if (stickThumbRt) stickThumbRt->SetAnchoredPosition(stickOrigin);
    prevStickDirection = GetStickDirection(screen);
}

void CoreUI::OnStickMove(Engine::Vector2 screen) {
    if (stickPressed_) ComputeStickAngleDelta(screen);
}

void CoreUI::ComputeStickAngleDelta(Engine::Vector2 screen) {
    const Engine::Vector3 d = GetStickDirection(screen);
    if (d.xy().Magnitude() > StickRadius() * StickBias()) {
        if (stickThumbRt) {
            stickThumbRt->SetAnchoredPosition(stickOrigin + d.xy());
            stickThumbRt->transform().SetLocalAngle(ControlsOnRight() ? stickThumbAngle : -stickThumbAngle);
        }
        const float a = Engine::Vector2::SignedAngle(d.xy(), prevStickDirection.xy());
        controls_.stickDelta = a;
        HandControls();
        if (stickIcon) stickIcon->transform().SetLocalAngle(stickIcon->transform().localAngle() - a);
    } else {
        if (stickThumbRt) stickThumbRt->SetAnchoredPosition(stickOrigin);
        controls_.stickDelta = 0;
        HandControls();
    }
    prevStickDirection = d;
}

void CoreUI::OnStickRelease(bool) {
    stickPressed_ = false;
    if (stickRt) stickRt->SetAnchoredPosition(stickOriginInitial);
    stickOrigin = stickOriginInitial;
    if (stickThumbRt) stickThumbRt->SetAnchoredPosition(stickOrigin);
    controls_.stickDelta = 0;
    HandControls();
}

void CoreUI::UpdateStick() {
    const bool stick = !playerProfile || playerProfile->stickOn;
    SetInnerActive(rightMultiButton, "TurnLeft", !stick);
    SetInnerActive(rightMultiButton, "TurnRight", !stick);
    SetInnerActive(rightMultiButton, "Stick", stick);
}

// ----- the side -----

void CoreUI::UpdateControlsSide() { MirrorControls(ControlsOnRight() ? 0 : 180); }

void CoreUI::MirrorControls(float angle) {
    if (!controlsRt || !recorded_) return;
    // A half turn about the vertical axis through pointRt (a child of the panel's centre): anchors and
    // places mirrored about it, and the pictures mirrored about their pivots, which keep their place.
    const bool mirrored = angle == 180;
    const float axis = pointRt ? pointRt->anchoredPosition().x : 0;
    const auto& children = controlsRt->transform().children();
    for (size_t i = 0; i < children.size() && i < controlsInitPoses_.size(); ++i) {
        Pose p = controlsInitPoses_[i];
        if (mirrored) {
            p = {{1 - p.anchorMax.x, p.anchorMin.y}, {1 - p.anchorMin.x, p.anchorMax.y}, p.pivot,
                 {2 * axis - p.position.x, p.position.y}, {-p.scale.x, p.scale.y, p.scale.z}};
        }
        if (auto* rt = children[i]->gameObject().GetComponent<Engine::RectTransform>()) {
            rt->SetAnchors(p.anchorMin, p.anchorMax);
            rt->SetPivot(p.pivot);
            rt->SetAnchoredPosition(p.position);
        }
        children[i]->SetLocalScale(p.scale);
    }
    // Texts and signs turn back on their own place, so that they read the right way round.
    for (size_t i = 0; i < toFlip.size() && i < toFlipInitScales_.size(); ++i) {
        Engine::Vector3 s = toFlipInitScales_[i];
        if (mirrored) s.x = -s.x;
        toFlip[i]->transform().SetLocalScale(s);
    }
}

// ----- handing the controls to the run -----

void CoreUI::HandControls() {
    Core* c = core.Get();
    if (!c) return;
    // The autopilot's hands are on the controls: the person's do not reach the run meanwhile.
    if (const Framework::Autopilot* pilot = Framework::Autopilot::Of(world()); pilot && pilot->IsEngaged()) {
        handed_ = RunControls{};
        handedTask_ = nullptr;
        return;
    }
    // A new run starts with every control released (the flight's start let go of them).
    if (const void* task = c->GetRocketTask().get(); task != handedTask_) {
        handedTask_ = task;
        handed_ = RunControls{};
    }
    ApplyRunControls(*c, controls_, handed_);
    handed_ = controls_;
}

void CoreUI::HandUltaPress(bool RunControls::*control, bool RunControls::*repeat, bool freq) {
    controls_.*control = true;
    controls_.*repeat = freq;
    HandControls();
    controls_.*control = controls_.*repeat = false;
    HandControls();
}

// ----- every frame -----

void CoreUI::Update() {
    // While something is held, once a frame at least: a new run hears it from its first frame on.
    if (!(controls_ == RunControls{})) HandControls();
    Keys();
    FollowRocketHud();
}

void CoreUI::Keys() {
    const Engine::Input& input = world().input();
    using Engine::KeyCode;
    auto drive = [&](KeyCode key, MultiButton* panel, const char* name) {
        if (!panel) return;
        if (input.GetKeyDown(key)) panel->Press(name);
        if (input.GetKeyUp(key)) panel->Unpress(name);
    };
    drive(KeyCode::Space, leftMultiButton, "Thrust");
    drive(KeyCode::UpArrow, leftMultiButton, "Thrust");
    drive(KeyCode::A, leftMultiButton, "SlowMotion");
    drive(KeyCode::D, leftMultiButton, "ShockWave");
    const bool onRight = ControlsOnRight();
    if (!playerProfile || !playerProfile->stickOn) {
        drive(KeyCode::LeftArrow, rightMultiButton, onRight ? "TurnLeft" : "TurnRight");
        drive(KeyCode::RightArrow, rightMultiButton, onRight ? "TurnRight" : "TurnLeft");
    } else if (Core* c = core.Get(); c && !stickPressed_) {
        // With the stick the arrows turn by its rotation; the flight mirrors it for controls on the right.
        const bool left = input.GetKey(KeyCode::LeftArrow), right = input.GetKey(KeyCode::RightArrow);
        if (left || right || input.GetKeyUp(KeyCode::LeftArrow) || input.GetKeyUp(KeyCode::RightArrow)) {
            const float turn = (left ? 1.0f : 0.0f) - (right ? 1.0f : 0.0f);
            const float degrees = turn * c->GetMaxAngleSpeed() * world().time().deltaTime;
            controls_.stickDelta = onRight ? -degrees : degrees;
            HandControls();
        }
    }
    if (input.GetKeyDown(KeyCode::Escape) && popups && !popups->IsGotAny()) PausePopup::Show(world());
    if (input.GetKeyDown(KeyCode::M)) OnMapButtonClick();
    if (input.GetKeyUp(KeyCode::Delete) && hidableCg) {
        manualHidableCgAlpha = !manualHidableCgAlpha;
        hidableCg->alpha = manualHidableCgAlpha ? 0 : 1;
    }
    if (input.GetKeyUp(KeyCode::PageUp)) {
        const Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
        Framework::Curtain* curtain = d ? d->curtain.Get() : nullptr;
        if (curtain && curtain->IsOpened()) {
            curtain->Close();
        } else if (Core* c = core.Get()) {
            if (curtain) curtain->OpenForVideo();
            c->StartVideoMode();
        }
    }
}

void CoreUI::FollowRocketHud() {
    const float a = rocketHud ? rocketHud->GetAlpha() : 0;
    if (hidableCg && !manualHidableCgAlpha) hidableCg->alpha = 1 - a;
    if (manualHidableCgAlpha && a >= 1) manualHidableCgAlpha = false;  // the HUD found: the controls come back
    if (unhidableCg) unhidableCg->alpha = a;
}

}  // namespace Velorin
