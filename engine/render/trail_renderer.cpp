/*
 * Records where an object has been and draws it as a ribbon. LateUpdate expires points at the
 * front and appends at the back, so points_ stays ordered from oldest to newest. Draw turns each
 * point's age into width, colour and u, then hands the strip to AddStrip.
 */
#include "engine/render/trail_renderer.h"

#include "engine/render/default_textures.h"
#include "engine/render/strip_builder.h"
#include "engine/world.h"

namespace Engine {

void TrailRenderer::LateUpdate() {
    double now = world().time().time;
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    if (!emitting) return;
    Vector3 p = transform().position();
    // Measured from the last stored point, not the last frame, so slow movement adds up until it
    // counts.
    if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
}

Bounds TrailRenderer::bounds() const {
    Bounds b{transform().position(), {}};
    for (const Point& p : points_) b.Encapsulate(p.position);
    float w = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vector3{w, w, 0};
    return b;
}

void TrailRenderer::Draw(const RenderContext& ctx) {
    if (points_.empty() || time <= 0) return;
    double now = world().time().time;
    std::vector<StripPoint> strip;
    strip.reserve(points_.size() + 1);
    auto add = [&](Vector3 p, double born) {
        // With time = 2, a point born 0.5 seconds ago has age 0.25.
        float age = Mathf::Clamp01(static_cast<float>((now - born) / time));
        strip.push_back({p, Mathf::Lerp(startWidth, endWidth, age), colorGradient.Evaluate(age), age});
    };
    // Newest first, so the ribbon starts at the object.
    if (emitting) add(transform().position(), now);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) add(it->position, it->born);
    AddStrip(ctx, strip, DefaultTextures::SoftStrip().get(), blend, material.get());
}

}  // namespace Engine
