#include "game/screens/hand.h"

#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/render/particle_system.h"

namespace Velorin {

void Hand::Awake() {
    // The animator is on the hand's own object: it lives exactly as long as this component.
    if (auto* animator = GetComponent<Engine::Animator>())
        tapToken_ = animator->EventRaised.Subscribe([this](const Engine::AnimationEvent& e) {
            if (e.functionName == "HandTapEffect") HandTapEffect();
        });
}

void Hand::OnDestroy() {
    if (auto* animator = GetComponent<Engine::Animator>(); animator && tapToken_)
        animator->EventRaised.Unsubscribe(tapToken_);
    tapToken_ = 0;
}

void Hand::HandTapEffect() {
    if (!handTapPs) return;
    handTapPs->Clear();
    handTapPs->Stop();
    handTapPs->Play();
}

}  // namespace Velorin
