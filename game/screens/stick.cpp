/*
 * Turns a pointer's press, drag and release into a ring position, a knob offset and a power
 * vector. The pointer handlers convert screen points to field coordinates and hand them to Down,
 * Move and Up, which also take local points directly. Place derives knob and power from the
 * current point minus the origin that Down stored. pointerId_ ties drags and releases to the
 * pointer that pressed; -1 means none.
 */
#include "game/screens/stick.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"

namespace Velorin {

void Stick::Awake() {
    if (!fieldRt) fieldRt = GetComponent<Engine::RectTransform>();
    ShowRing(false);
}

void Stick::Start() {
    if (circleRt) radius_ = circleRt->sizeDelta().x / 2;
}

void Stick::ShowRing(bool on) {
    if (cg) cg->alpha = on ? 1 : 0;
    else if (circleRt) circleRt->gameObject().SetActive(on);
}

Engine::Vector2 Stick::Local(Engine::Vector2 screen) const {
    return fieldRt ? Engine::LocalPointOf(*fieldRt, screen) : screen;
}

void Stick::Down(Engine::Vector2 local) {
    if (active_) return;  // one finger at a time
    // The radius may still be 0 if Start has not run or the ring had no width then; Place gives
    // zero power without it.
    if (radius_ <= 0 && circleRt) radius_ = circleRt->sizeDelta().x / 2;
    originPos_ = curPos_ = local;
    smoothVelocity_ = {};
    if (circleRt) circleRt->SetAnchoredPosition(local);
    ShowRing(true);
    active_ = true;
    power_ = {};
    if (handleRt) handleRt->SetAnchoredPosition({});
}

void Stick::Move(Engine::Vector2 local) {
    if (active_) curPos_ = local;
    Place();
}

void Stick::Up() {
    active_ = false;
    pointerId_ = -1;
    ShowRing(false);
    power_ = {};
    if (handleRt) handleRt->SetAnchoredPosition({});
}

// With a ring 200 wide and a knob 80 wide, the radius is 100 and the limit 60: a drag of 150 to
// the right puts the knob at 60 and the power at 0.6.
void Stick::Place() {
    Engine::Vector2 v = curPos_ - originPos_;
    const float knob = handleRt ? handleRt->sizeDelta().x : 0;
    const float limit = std::max(0.0f, radius_ - knob / 2);
    const float length = v.Magnitude();
    if (length > limit && length > 0) v = v * (limit / length);
    if (handleRt) handleRt->SetAnchoredPosition(v);
    power_ = radius_ > 0 ? v * (1 / radius_) : Engine::Vector2{};
}

void Stick::Update() {
    if (active_) return;
    // Released: the knob's point glides back to the centre.
    const float dt = world().time().unscaledDeltaTime;
    curPos_.x = Engine::Mathf::SmoothDamp(curPos_.x, originPos_.x, smoothVelocity_.x, smoothTime, dt);
    curPos_.y = Engine::Mathf::SmoothDamp(curPos_.y, originPos_.y, smoothVelocity_.y, smoothTime, dt);
}

void Stick::OnDisable() {
    active_ = false;
    pointerId_ = -1;
    power_ = {};
}

void Stick::OnPointerDown(Engine::PointerEventData& e) {
    // Down has the same check, but returning here also keeps a second finger from overwriting
    // pointerId_, which would cut off the first finger's drag and release.
    if (active_) return;
    Down(Local(e.position));
    pointerId_ = e.pointerId;
}

void Stick::OnPointerUp(Engine::PointerEventData& e) {
    if (e.pointerId == pointerId_) Up();
}

void Stick::OnDrag(Engine::PointerEventData& e) {
    if (e.pointerId == pointerId_) Move(Local(e.position));
}

}  // namespace Velorin
