#pragma once
// A decoration that turns about z at a steady rate (a black hole's disc, a sun's corona), apart from the
// body it sits on, whose own spin would carry its belts along.
#include "engine/component.h"

namespace Content {

class Spin : public Engine::Component {
public:
    float degreesPerSecond = 0;  // positive: from +x towards +y

protected:
    void Update() override;
};

}  // namespace Content
