#pragma once
// Turns its object about z at a steady rate of game time (the shield's and the cannon's decorations).
#include "engine/component.h"

namespace Velorin {

class Rotator : public Engine::Component {
public:
    float angleSpeed = 90;  // degrees per second, counter-clockwise

protected:
    void Update() override;
};

}  // namespace Velorin
