#pragma once
// The xy part of a transform's local-to-world mapping, taken once so that many points map cheaply.
#include "engine/math.h"
#include "engine/transform.h"

namespace Engine {

struct Affine2 {
    Vector2 origin, ex{1, 0}, ey{0, 1};
    float z = 0;

    static Affine2 Of(const Transform& t) {
        Vector3 o = t.TransformPoint({0, 0, 0});
        Vector3 x = t.TransformPoint({1, 0, 0});
        Vector3 y = t.TransformPoint({0, 1, 0});
        return {o.xy(), x.xy() - o.xy(), y.xy() - o.xy(), o.z};
    }
    Vector2 Apply(Vector2 p) const { return origin + ex * p.x + ey * p.y; }
    // The local point that maps to p; the origin when the mapping is degenerate.
    Vector2 Inverse(Vector2 p) const {
        float det = Vector2::Cross(ex, ey);
        if (std::fabs(det) < 1e-12f) return {};
        Vector2 d = p - origin;
        return {Vector2::Cross(d, ey) / det, Vector2::Cross(ex, d) / det};
    }
    // Mean length of a local unit: how many world units (or pixels) one local unit covers.
    float Scale() const { return std::sqrt(std::fabs(Vector2::Cross(ex, ey))); }
};

}  // namespace Engine
