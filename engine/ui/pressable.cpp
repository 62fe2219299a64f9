/*
 * Shows and tracks a press by one pointer, and raises Clicked for a click. SetPressed saves the
 * resting look on press and restores it on release or disable.
 */
#include "engine/ui/pressable.h"

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event_data.h"

namespace Engine {

void Pressable::Awake() { restScale_ = transform().localScale(); }

bool Pressable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Pressable::SetPressed(bool p) {
    // OnDisable calls this even when nothing is pressed; going on would write an outdated rest
    // colour and scale.
    if (p == pressed_) return;
    pressed_ = p;
    if (targetGraphic) {
        if (p) restColor_ = targetGraphic->color;
        targetGraphic->color = p ? restColor_ * pressedTint : restColor_;
    }
    if (p) restScale_ = transform().localScale();
    transform().SetLocalScale(p ? restScale_ * pressedScale : restScale_);
    PressedChanged.Invoke(p);
}

void Pressable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable() || pressed_) return;
    pointerId_ = e.pointerId;
    SetPressed(true);
}

void Pressable::OnPointerUp(PointerEventData& e) {
    // Another pointer's release must not end the press of the one that started it.
    if (e.pointerId != pointerId_) return;
    pointerId_ = -1;
    SetPressed(false);
}

void Pressable::OnPointerClick(PointerEventData& e) {
    if (!IsInteractable()) return;
    Clicked.Invoke();
}

void Pressable::OnDisable() {
    pointerId_ = -1;
    SetPressed(false);
}

}  // namespace Engine
