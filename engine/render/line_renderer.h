#pragma once
// A line through given points, with a width and colour that run from start to end.
#include <vector>

#include "engine/curve.h"
#include "engine/render/render_component.h"

namespace Engine {

class LineRenderer : public RenderComponent {
public:
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    bool useWorldSpace = true;  // else the points are in the object's local space
    bool loop = false;
    BlendMode blend = BlendMode::Alpha;

    void SetPositions(std::vector<Vector3> points) { points_ = std::move(points); }
    void SetPosition(int index, Vector3 p);
    int positionCount() const { return static_cast<int>(points_.size()); }
    void SetPositionCount(int count) { points_.resize(count < 0 ? 0 : count); }
    Vector3 GetPosition(int index) const;

    Bounds bounds() const override;
    void Draw(const RenderContext& context) override;

private:
    Vector3 WorldPoint(int index) const;
    std::vector<Vector3> points_;
};

}  // namespace Engine
