/*
 * Lets an animation pause its own message: Awake subscribes to the animator's events, "StopEvent"
 * sets the playback speed to 0, and RestoreSpeed sets it back to 1. Without an animator these
 * steps are skipped.
 */
#include "game/screens/stopable_message.h"

#include "engine/anim/animator.h"
#include "engine/game_object.h"

namespace Velorin {

void StopableMessage::Awake() {
    Message::Awake();
    animator_ = GetComponent<Engine::Animator>();
    if (Engine::Animator* a = animator_.Get())
        a->EventRaised.Subscribe(
            [this](const Engine::AnimationEvent& e) {
                if (e.functionName == "StopEvent") StopEvent();
            },
            this);
}

void StopableMessage::OnDestroy() {
    // The subscribed lambda captures this, so it must not outlast the object.
    if (Engine::Animator* a = animator_.Get()) a->EventRaised.UnsubscribeOwner(this);
}

void StopableMessage::OnGet() {
    RestoreSpeed();
    Message::OnGet();
}

void StopableMessage::StopEvent() {
    if (Engine::Animator* a = animator_.Get()) a->speed = 0;
}

void StopableMessage::RestoreSpeed() {
    if (Engine::Animator* a = animator_.Get()) a->speed = 1;
}

}  // namespace Velorin
