#pragma once
// An ulta visual whose animation freezes where it calls "StopEvent" (fully unfolded) and stays so while
// the ulta lasts; taken again, it plays from the start at full speed.
#include "engine/handle.h"
#include "game/run/ulta_effect.h"

namespace Engine {
class Animator;
}

namespace Velorin {

class StopableUltaEffect : public UltaEffect {
public:
    // In its own subtree (the first one there when not set); its state "Play" is the animation.
    Engine::Handle<Engine::Animator> animator;

    void RestoreSpeed();
    void StopEvent();

    void OnGet() override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Velorin
