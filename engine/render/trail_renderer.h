#pragma once
// A ribbon left behind a moving object: points older than `time` seconds of game time fade out.
#include <deque>

#include "engine/curve.h"
#include "engine/render/render_component.h"

namespace Engine {

class TrailRenderer : public RenderComponent {
public:
    float time = 1;               // seconds a point lives
    float startWidth = 0.3f;      // at the object
    float endWidth = 0;           // at the oldest point
    Gradient colorGradient = Gradient::TwoColors(Color::White(), Color::White().WithAlpha(0));
    float minVertexDistance = 0.1f;
    bool emitting = true;         // off: no new points; the existing ones still fade
    BlendMode blend = BlendMode::Alpha;

    // Drops every point.
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    Bounds bounds() const override;
    void Draw(const RenderContext& context) override;

protected:
    void OnEnable() override { Clear(); }
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::deque<Point> points_;
};

}  // namespace Engine
