/*
 * Moves a content rectangle inside a view by drag, wheel and inertia. Offset is the shared edge
 * test: it compares both boxes in the view's local space and returns the correction that closes a
 * gap. The drag and wheel handlers move the content at once; LateUpdate does the gliding and
 * springing back, measures the speed during a drag and reports movement. Positions are written
 * through SetContentPosition, which holds an axis that is switched off.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace Engine {
namespace {

// Resistance past the edge: the further out, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize but never reaches it: in a view of 100, a pull of 100 past
    // the edge gives about 35.5.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

}  // namespace

RectTransform* ScrollRect::View() const { return viewport ? viewport.Get() : GetComponent<RectTransform>(); }

ScrollRect::Box ScrollRect::ViewBounds() const {
    RectTransform* view = View();
    Rect r = view ? view->rect() : Rect{};
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    RectTransform* view = View();
    // With nothing to scroll the content counts as exactly filling the view, so no edge is out of
    // place.
    if (!content || !view) return ViewBounds();
    Vector3 corners[4];
    // This also applies the layout from the root down, so the box reflects a position set just
    // before.
    content->GetWorldCorners(corners);
    // Taking the extremes of all four corners gives an upright box even for rotated content.
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vector3& c : corners) {
        Vector2 p = view->transform().InverseTransformPoint(c).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view counts as the view's size, growing about its pivot.
    Box v = ViewBounds();
    Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float& l = axis == 0 ? lo.x : lo.y;
        float& h = axis == 0 ? hi.x : hi.y;
        float viewSize = axis == 0 ? v.max.x - v.min.x : v.max.y - v.min.y;
        // A view of 300 with content of 200 has an excess of 100; with pivot y 1 all of it goes
        // below, so the content rests at the top. It also means that the content can leave a gap
        // at only one end of an axis.
        float excess = viewSize - (h - l);
        if (excess > 0) {
            float pv = axis == 0 ? pivot.x : pivot.y;
            l -= excess * pv;
            h += excess * (1 - pv);
        }
    }
    return {lo, hi};
}

// Returns what must be added after a move by delta to close the gap. With the view at 0 to 100 and
// the content at 0 to 300, a delta of 20 gives -20.
Vector2 ScrollRect::Offset(Vector2 delta) const {
    Box v = ViewBounds(), c = ContentBounds();
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 lo = c.min + delta, hi = c.max + delta;
    if (horizontal) {
        if (lo.x > v.min.x) offset.x = v.min.x - lo.x;
        else if (hi.x < v.max.x) offset.x = v.max.x - hi.x;
    }
    if (vertical) {
        if (lo.y > v.min.y) offset.y = v.min.y - lo.y;
        else if (hi.y < v.max.y) offset.y = v.max.y - hi.y;
    }
    return offset;
}

Vector2 ScrollRect::ToViewLocal(Vector2 screen) const {
    RectTransform* view = View();
    if (!view) return screen;
    Canvas* canvas = view->gameObject().GetComponentInParent<Canvas>();
    Vector3 world{screen.x, screen.y, view->transform().position().z};
    // In the other render modes screen coordinates serve as world coordinates. Here the point is
    // projected onto the plane at the view's depth; without a camera or a hit the screen point is
    // used as it is.
    if (canvas && canvas->renderMode == Canvas::RenderMode::WorldSpace) {
        if (Camera* cam = canvas->EventCamera())
            if (auto p = cam->ScreenPointToPlane(screen, world.z)) world = *p;
    }
    return view->transform().InverseTransformPoint(world).xy();
}

void ScrollRect::SetContentPosition(Vector2 p) {
    if (!content) return;
    Vector2 current = content->anchoredPosition();
    if (!horizontal) p.x = current.x;
    if (!vertical) p.y = current.y;
    if (p == current) return;
    content->SetAnchoredPosition(p);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    // From where the finger went down: the content stays under it once the drag threshold is passed.
    pointerStart_ = ToViewLocal(e.pressPosition);
    // OnDrag works from these two starting points rather than adding up steps, so corrections at
    // the edge do not pile up.
    contentStart_ = content->anchoredPosition();
    velocity_ = {};
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vector2 delta = ToViewLocal(e.position) - pointerStart_;
    Vector2 position = contentStart_ + delta;
    // Offset measures from where the content is now, so it is given the difference and not the
    // position itself.
    Vector2 offset = Offset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Box v = ViewBounds();
        // The line above has already put the content at the edge; this gives back part of the
        // pull. For an offset of -100 in a view of 100 the content ends about 35.5 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, v.max.x - v.min.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, v.max.y - v.min.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;
    // With a single axis, the stronger of the two wheel directions drives it, so a sideways wheel
    // scrolls a vertical list too.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may go past the edge here; LateUpdate pulls it back.
    if (movementType == MovementType::Clamped) position += Offset(position - content->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    // Unscaled time keeps the scrolling independent of the game's time scale.
    float dt = world().time().unscaledDeltaTime;
    Vector2 offset = Offset({});
    if (!dragging_ && dt > 0 && (offset.SqrMagnitude() > 0 || velocity_.SqrMagnitude() > 0)) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? position.x : position.y;
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float o = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && o != 0) {
                // The target p + o is the edge. v is the same speed that inertia uses, so a glide
                // beyond the edge runs on into the pull back.
                p = Mathf::SmoothDamp(p, p + o, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of the frame rate: a rate of 0.25
                // halves the speed in half a second.
                v *= std::pow(decelerationRate, dt);
                // Decay alone would only creep towards zero; the cut-off ends the movement.
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += Offset(position - content->anchoredPosition());
        SetContentPosition(position);
    }
    Vector2 now = content->anchoredPosition();
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vector2 measured = (now - prevPosition_) / dt;
        // Blends in the measured speed so that one uneven frame does not decide the glide after
        // release: a dt of 0.02 gives it a weight of 0.2.
        velocity_ = Vector2::Lerp(velocity_, measured, std::min(1.0f, dt * 10));
    }
    // Compares positions, so moves made by other code are reported as well, and so is the first
    // position seen.
    if (!hasPrev_ || now != prevPosition_) {
        prevPosition_ = now;
        hasPrev_ = true;
        ValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

Vector2 ScrollRect::normalizedPosition() {
    Box v = ViewBounds(), c = ContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float vmin = axis == 0 ? v.min.x : v.min.y, cmin = axis == 0 ? c.min.x : c.min.y;
        float hidden = (axis == 0 ? c.max.x - c.min.x : c.max.y - c.min.y) - (axis == 0 ? v.max.x - v.min.x : v.max.y - v.min.y);
        // 0 when the lower edges meet, 1 when the upper ones do: a view at 0 to 100 over content
        // at -50 to 250 hides 200 and gives 50 / 200 = 0.25. With almost nothing hidden the
        // division is avoided and the result is 0 or 1.
        float n = std::fabs(hidden) < 1e-4f ? (vmin > cmin ? 1.0f : 0.0f) : (vmin - cmin) / hidden;
        (axis == 0 ? out.x : out.y) = n;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    if (!content) return;
    Box v = ViewBounds(), c = ContentBounds();
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float vmin = axis == 0 ? v.min.x : v.min.y, cmin = axis == 0 ? c.min.x : c.min.y;
        float hidden = (axis == 0 ? c.max.x - c.min.x : c.max.y - c.min.y) - (axis == 0 ? v.max.x - v.min.x : v.max.y - v.min.y);
        // The inverse of normalizedPosition: 0.25 with 200 hidden puts the content's lower edge 50
        // below the view's.
        float target = vmin - (axis == 0 ? value.x : value.y) * hidden;
        (axis == 0 ? position.x : position.y) += target - cmin;
    }
    SetContentPosition(position);
    // Otherwise a glide still under way would carry the content off the position just set.
    velocity_ = {};
}

}  // namespace Engine
