#pragma once
// Builds a jagged line for the line renderer of this object: length / step points going up by step,
// each drifting sideways from the previous one by dispersion times a random value in [-1, 1].
#include "engine/component.h"

namespace Framework {

class LineBuilder : public Engine::Component {
public:
    float length = 5;
    float step = 0.5f;
    float dispersion = 5;

    void Build();
};

}  // namespace Framework
