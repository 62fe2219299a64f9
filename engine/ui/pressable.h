#pragma once
// The smallest button: reacts to a press by tinting its graphic and shrinking a little, and raises
// Clicked when the pointer is released over it. Off while not interactable or inside a group that is not.
#include "engine/color.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {

class Graphic;

class Pressable : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // tinted while pressed; null: none
    Color pressedTint = Color(0.78f, 0.78f, 0.78f, 1);
    float pressedScale = 0.94f;

    Event<> Clicked;
    Event<bool> PressedChanged;

    bool pressed() const { return pressed_; }
    bool IsInteractable() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void SetPressed(bool pressed);
    bool pressed_ = false;
    int pointerId_ = -1;
    Color restColor_ = Color::White();
    Vector3 restScale_{1, 1, 1};
};

}  // namespace Engine
