#pragma once
// Draws a closed circle with the line renderer of its object: segments points around the object's
// origin, in its own space, at radius. Built at creation and again by Build().
#include <cstdint>

#include "engine/component.h"

namespace Engine {
class LineRenderer;
}

namespace Velorin {

class Circle : public Engine::Component {
public:
    int32_t segments = 10;  // at least 3
    float radius = 1;       // local units

    // Lays the points out again (after segments or radius changed). Nothing without a line renderer.
    void Build();

protected:
    void Awake() override { Build(); }
};

}  // namespace Velorin
