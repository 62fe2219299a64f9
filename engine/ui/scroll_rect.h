#pragma once
// A scroll view: the content rectangle moves inside the viewport by drags (and the wheel), keeps its
// velocity when let go and slows down, and springs back (elastic) or stops (clamped) at its edges.
// The viewport should carry a RectMask so the content is clipped to it.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {

class RectTransform;

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler, public ScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 20;     // canvas units per wheel notch

    Event<Vector2> ValueChanged;  // normalized position

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity_ = {}; }

    // 0 at the left / bottom end, 1 at the right / top end; 0 on an axis where the content fits.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Box {
        Vector2 min, max;
    };
    RectTransform* View() const;
    Box ViewBounds() const;     // in the viewport's local space
    Box ContentBounds() const;  // in the viewport's local space
    Vector2 Offset(Vector2 delta) const;  // how far the content would be outside after moving by delta
    Vector2 ToViewLocal(Vector2 screen) const;
    void SetContentPosition(Vector2 anchored);

    bool dragging_ = false;
    Vector2 velocity_;
    Vector2 pointerStart_, contentStart_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};

}  // namespace Engine
