#pragma once
// An on-screen joystick: a touch on the field puts the ring there; dragging moves the knob, at most to
// the ring's edge less half the knob, and Power is the knob's offset over the ring's radius (so its length
// stays below 1). Released, the ring hides and Power is zero.
//
// Lifecycle:
//   1. Awake      the ring hides
//   2. Start      radius = half the ring's width
//   3. Update     the knob follows the held pointer, or glides back to the centre once released
//   4. OnDisable  inactive, Power zero
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Velorin {

class Stick : public Engine::Component,
              public Engine::PointerDownHandler,
              public Engine::PointerUpHandler,
              public Engine::DragHandler {
public:
    // --- template data (its own subtree) ---
    Engine::RectTransform* fieldRt = nullptr;   // the touch field (this object's rectangle when not set)
    Engine::RectTransform* circleRt = nullptr;  // the ring
    Engine::RectTransform* handleRt = nullptr;  // the knob
    Engine::CanvasGroup* cg = nullptr;
    float smoothTime = 0.03f;  // seconds of the knob's glide back

    Engine::Vector2 Power() const { return power_; }
    bool TapActive() const { return active_; }
    float Radius() const { return radius_; }

    // The same in the field's local coordinates (what the pointer handlers call).
    void Down(Engine::Vector2 local);
    void Move(Engine::Vector2 local);
    void Up();

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Engine::Vector2 Local(Engine::Vector2 screen) const;
    void Place();
    void ShowRing(bool on);

    Engine::Vector2 originPos_, curPos_, smoothVelocity_, power_;
    float radius_ = 0;
    bool active_ = false;
    int pointerId_ = -1;
};

}  // namespace Velorin
