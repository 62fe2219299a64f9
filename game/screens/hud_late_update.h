#pragma once
// Places the badges that hang over the rocket and the UFO once everything else of the frame has moved:
// each anchor projects its object through the camera and moves its badges there.
#include "engine/component.h"
#include "engine/handle.h"

namespace Framework {
class HUDFlagpole;
}

namespace Velorin {

class HUDLateUpdate : public Engine::Component {
public:
    Engine::Handle<Framework::HUDFlagpole> rocketHudFlagpole, ufoHudFlagpole;

protected:
    void LateUpdate() override;
};

}  // namespace Velorin
