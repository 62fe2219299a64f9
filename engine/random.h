#pragma once
// Random draws: integer ranges are [min, max), float ranges [min, max]; directions come uniformly from
// the unit disc. Each world has its own generator (World::random(), seeded by --seed).
#include <cstdint>
#include <random>

#include "engine/math.h"

namespace Engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    int Range(int min, int max);        // [min, max); min when max <= min
    float Range(float min, float max);  // [min, max]
    float Value() { return Range(0.0f, 1.0f); }
    Vector2 InsideUnitCircle();
    // A unit vector, drawn from the disc and normalized.
    Vector2 Direction();

private:
    std::mt19937_64 engine_;
};

}  // namespace Engine
