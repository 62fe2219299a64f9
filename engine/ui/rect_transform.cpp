/*
 * Derives a rectangle's size and local position from its parent's rectangle, its anchors and its
 * pivot. The setters take in any outside move with Absorb, change their fields and write the new
 * position with Apply. Apply records what it wrote in written_, and a later difference from that
 * is read as a move made on the transform.
 */
#include "engine/ui/rect_transform.h"

#include "engine/world.h"

namespace Engine {

// Looks at the direct parent only; a plain object in between makes this rectangle a root.
RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta_;
    if (RectTransform* parent = parentRect()) {
        Rect pr = parent->rect();
        // With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of -20, the width is
        // 800 * 0.5 - 20 = 380.
        size += Vector2{pr.width * (anchorMax_.x - anchorMin_.x), pr.height * (anchorMax_.y - anchorMin_.y)};
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Apply() {
    RectTransform* parent = parentRect();
    if (!parent) return;  // a root rectangle (a canvas) is placed by its transform
    // Must come before the position is written, or a move made on the transform would be lost.
    Absorb();
    Vector3 local = transform().localPosition();
    Rect pr = parent->rect();
    Vector2 aMin{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
    Vector2 aMax{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
    // The reference point lies between the anchors at the pivot's fraction: anchors at -400 and 0
    // with pivot 0.5 give -200, and an anchoredPosition of 10 puts the pivot at -190.
    Vector2 pos{aMin.x + (aMax.x - aMin.x) * pivot_.x + anchoredPosition_.x,
                aMin.y + (aMax.y - aMin.y) * pivot_.y + anchoredPosition_.y};
    transform().SetLocalPosition({pos.x, pos.y, local.z});
    written_ = pos;
    hasWritten_ = true;
}

void RectTransform::Absorb() {
    Vector3 local = transform().localPosition();
    if (hasWritten_ && (local.x != written_.x || local.y != written_.y)) {
        anchoredPosition_ += local.xy() - written_;
        written_ = local.xy();
    }
}

void RectTransform::ApplyChain() {
    if (RectTransform* parent = parentRect()) parent->ApplyChain();
    Apply();
}

Vector2 RectTransform::anchoredPosition() const {
    // A move made on the transform since the last layout counts at once.
    if (!hasWritten_) return anchoredPosition_;
    // Only reads: written_ stays as it is, so the next Absorb still finds the move and adds it
    // once.
    Vector3 local = transform().localPosition();
    return anchoredPosition_ + (local.xy() - written_);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Absorb();
    anchorMin_ = v;
    Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Absorb();
    anchorMax_ = v;
    Apply();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Absorb();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}
void RectTransform::SetPivot(Vector2 v) {
    Absorb();
    pivot_ = v;
    Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Absorb();
    sizeDelta_ = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Needed before the assignment: Apply absorbs too, and a pending move would then be added on
    // top of v.
    Absorb();
    anchoredPosition_ = v;
    Apply();
}

Vector2 RectTransform::offsetMin() const {
    Vector2 ap = anchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    Vector2 ap = anchoredPosition();
    return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Absorb();
    Vector2 offset = v - offsetMin();
    // Moves the lower-left edge and keeps the upper-right one. With size 100, pivot 0.5 and
    // position 0, going from -50 to -30 gives position 10 and size 80, so the other edge stays at
    // 50.
    anchoredPosition_ += Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
    sizeDelta_ -= offset;
    Apply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Absorb();
    Vector2 offset = v - offsetMax();
    anchoredPosition_ += Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
    sizeDelta_ += offset;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize;
    if (RectTransform* parent = parentRect()) parentSize = parent->rect().Size();
    Absorb();
    // Solves rect() for sizeDelta: 300 wide in a parent of 800 with anchors 0 and 1 needs -500.
    if (axis == Axis::Horizontal) sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    Apply();
}

void RectTransform::Stretch() {
    Absorb();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Apply();
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) {
    // World corners depend on the position of every rectangle above, so those are written first.
    ApplyChain();
    Rect r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

RectTransform* RectTransform::Create(World& world, std::string name, RectTransform* parent, bool active) {
    GameObject* go = world.CreateObject(std::move(name), parent ? &parent->transform() : nullptr, active);
    return go->AddComponent<RectTransform>();
}

}  // namespace Engine
