#pragma once
// Spreads the children evenly along x about this object: child k at delta * k - delta * (n - 1) / 2.
#include "engine/component.h"

namespace Framework {

class TrailsAlign : public Engine::Component {
public:
    float delta = 0.2f;

    void Align();
};

}  // namespace Framework
