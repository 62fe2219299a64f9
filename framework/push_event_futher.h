#pragma once
// Passes its pointer-down and pointer-up events on to every other object under the pointer, so a
// control below (a scroll view, a button) still hears a touch this object takes.
#include "engine/component.h"
#include "engine/ui/pointer_handlers.h"

namespace Framework {

class PushEventFuther : public Engine::Component, public Engine::PointerDownHandler, public Engine::PointerUpHandler {
public:
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

private:
    void Pass(Engine::PointerEventData& e, bool down);
};

}  // namespace Framework
