/*
 * Keeps a list of points and draws them as one strip, with width and colour interpolated along it.
 * Bounds and drawing both read the points through WorldPoint, so culling uses the same positions
 * that are drawn.
 */
#include "engine/render/line_renderer.h"

#include "engine/render/default_textures.h"
#include "engine/render/strip_builder.h"

namespace Engine {

void LineRenderer::SetPosition(int index, Vector3 p) {
    // An index out of range is ignored and never grows the list.
    if (index >= 0 && index < positionCount()) points_[index] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[index] : Vector3{};
}

Vector3 LineRenderer::WorldPoint(int index) const {
    return useWorldSpace ? points_[index] : transform().TransformPoint(points_[index]);
}

Bounds LineRenderer::bounds() const {
    if (points_.empty()) return {transform().position(), {}};
    Bounds b{WorldPoint(0), {}};
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPoint(i));
    float w = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vector3{w, w, 0};
    return b;
}

void LineRenderer::Draw(const RenderContext& ctx) {
    int n = positionCount();
    if (n < 2) return;
    std::vector<StripPoint> strip;
    strip.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Runs by index, not by length: the third of five points gets 0.5 however they are spaced.
        // The check for two points keeps the divisor above zero.
        float t = static_cast<float>(i) / (n - 1);
        strip.push_back({WorldPoint(i), Mathf::Lerp(startWidth, endWidth, t), Color::Lerp(startColor, endColor, t), t});
    }
    AddStrip(ctx, strip, DefaultTextures::SoftStrip().get(), blend, material.get(), loop);
}

}  // namespace Engine
