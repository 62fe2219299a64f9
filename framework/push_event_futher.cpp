/*
 * Both handlers feed one method, which raycasts at the event's position and runs the same kind of
 * event on each object it hits.
 */
#include "framework/push_event_futher.h"

#include <algorithm>

#include "engine/ui/event_system.h"

namespace Framework {

void PushEventFuther::OnPointerDown(Engine::PointerEventData& e) { Pass(e, true); }
void PushEventFuther::OnPointerUp(Engine::PointerEventData& e) { Pass(e, false); }

void PushEventFuther::Pass(Engine::PointerEventData& e, bool down) {
    Engine::EventSystem* events = Engine::EventSystem::Of(world());
    if (!events) return;
    std::vector<Engine::GameObject*> passed;
    for (const Engine::RaycastResult& hit : events->RaycastAll(e.position)) {
        Engine::GameObject* go = hit.gameObject.Get();
        // An object hit twice gets the event once, and this object is skipped, or its handler
        // would run again.
        if (!go || go == &gameObject() || std::find(passed.begin(), passed.end(), go) != passed.end()) continue;
        passed.push_back(go);
        Engine::ExecutePointerEvent(*go, down ? Engine::PointerEvent::Down : Engine::PointerEvent::Up, e);
    }
}

}  // namespace Framework
