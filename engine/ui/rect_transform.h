#pragma once
// A UI rectangle laid out inside its parent's: anchors (normalized points of the parent's rectangle),
// a pivot (normalized point of this one), the size beyond the anchors' span and the pivot's offset from
// the anchors' reference point. It drives the transform's local position; a position set on the
// transform directly is taken over as a change of anchoredPosition.
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace Engine {

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Edges relative to the anchors: lower-left and upper-right corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Keeps the anchors; sets the size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at the parent's corners, no offsets: fills the parent.
    void Stretch();

    // This rectangle in its own local space: the pivot at (0, 0).
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 (&corners)[4]);
    RectTransform* parentRect() const;

    // Writes the local position from the layout; the canvas calls it top-down every frame.
    void Apply();
    // Applies every rectangle from the root down to this one, so world positions are current.
    void ApplyChain();

    // A new object with a rectangle under parent (top level if null).
    static RectTransform* Create(World& world, std::string name, RectTransform* parent, bool active = true);

protected:
    void Awake() override { Apply(); }

private:
    // Takes a move made on the transform since the last layout into anchoredPosition.
    void Absorb();

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_;
    Vector2 written_;  // the local position last written, to notice moves made on the transform
    bool hasWritten_ = false;
};

}  // namespace Engine
