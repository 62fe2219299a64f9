/*
 * Freezes an animation by setting the animator's speed to 0 when its stop event arrives. Awake
 * subscribes to the animator's events, StopEvent holds the pose, and OnGet undoes the freeze and
 * replays the state for the next use.
 */
#include "game/run/stopable_ulta_effect.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/game_object.h"

namespace Velorin {
namespace {
const std::string kPlayState = "Play";
}

void StopableUltaEffect::Awake() {
    if (!animator) animator = gameObject().GetComponentInChildren<Engine::Animator>(true);
    if (Engine::Animator* a = animator.Get())
        a->EventRaised.Subscribe(
            [this](const Engine::AnimationEvent& e) {
                if (e.functionName == "StopEvent") StopEvent();
            },
            this);
}

void StopableUltaEffect::OnDestroy() {
    // The handler captures a bare this, so the subscription must not outlive the effect; the
    // animator may already be gone, hence the check.
    if (Engine::Animator* a = animator.Get()) a->EventRaised.UnsubscribeOwner(this);
}

void StopableUltaEffect::OnGet() {
    // A previous use may have left the speed at 0, and Play alone would then stay on its first
    // frame.
    RestoreSpeed();
    // An object taken again does not wake again: its animation starts over here.
    if (Engine::Animator* a = animator.Get(); a && a->HasState(kPlayState)) a->Play(kPlayState, 0);
    UltaEffect::OnGet();
}

void StopableUltaEffect::RestoreSpeed() {
    if (Engine::Animator* a = animator.Get()) a->speed = 1;
}

void StopableUltaEffect::StopEvent() {
    if (Engine::Animator* a = animator.Get()) a->speed = 0;
}

}  // namespace Velorin
