/*
 * Draws numbers and 2-D vectors from one shared generator, so the order of calls decides the
 * results. The vector draws reject and retry, which takes a varying number of values from it.
 */
#include "engine/random.h"

namespace Engine {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // The closed upper end: draw from [0, 1] in 2^24 steps.
    uint32_t step = std::uniform_int_distribution<uint32_t>(0, 1u << 24)(engine_);
    return min + (max - min) * (static_cast<float>(step) / static_cast<float>(1u << 24));
}

Vector2 Random::InsideUnitCircle() {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (;;) {
        Vector2 v{d(engine_), d(engine_)};
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 Random::Direction() {
    for (;;) {
        Vector2 v = InsideUnitCircle();
        // A point this close to zero has no dependable direction, so another is drawn.
        if (v.SqrMagnitude() > 1e-6f) return v.Normalized();
    }
}

}  // namespace Engine
