#pragma once
// The tutorial hand: its animation taps, and each tap ("HandTapEffect", an event of its own animator's
// clip) throws the tap's sparkles afresh.
#include "engine/component.h"
#include "engine/event.h"

namespace Engine {
class ParticleSystem;
}

namespace Velorin {

class Hand : public Engine::Component {
public:
    Engine::ParticleSystem* handTapPs = nullptr;  // its own subtree

    // Clears, stops and restarts the emitter: the last tap's sparkles go, the new tap's come.
    void HandTapEffect();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::EventToken tapToken_ = 0;
};

}  // namespace Velorin
