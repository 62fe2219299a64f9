/*
 * Keeps the box as a centre and half sizes and derives its corners on demand; growing it goes
 * through the corners and back.
 */
#pragma once
// An axis-aligned box in world space.
#include <algorithm>

#include "engine/math.h"

namespace Engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half sizes

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2; }
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    // There is no empty state, so the box's current centre always stays inside: x from 0 to 2
    // grown to 5 gives centre 2.5, extent 2.5.
    void Encapsulate(Vector3 p) {
        Vector3 lo = min(), hi = max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        *this = FromMinMax(lo, hi);
    }
};

}  // namespace Engine
