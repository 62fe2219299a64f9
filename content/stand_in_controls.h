#pragma once
// Stands in for the in-game screen's controls until that screen comes: the keyboard and a held pointer
// fly the rocket. Space, the up arrow or a held pointer thrust (a double press starts forsage); the left
// and right arrows turn, by the turn buttons or by the stick, as the profile has it; A fires slow motion and
// D the shock wave.
#include "engine/component.h"
#include "engine/handle.h"

namespace Velorin {
class Core;
}

namespace Content {

class StandInControls : public Engine::Component {
protected:
    void Update() override;

private:
    Velorin::Core* TheCore();

    Engine::Handle<Velorin::Core> core_;
    bool thrust_ = false;
    bool turning_ = false;
};

// Puts the stand-in controls on go.
void BuildStandInControls(Engine::GameObject& go);

}  // namespace Content
