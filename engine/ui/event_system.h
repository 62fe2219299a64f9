#pragma once
// Turns this frame's touches into pointer events on the UI: a raycast finds the topmost graphic under
// each pointer; down, up, click, enter, exit and drag (past a threshold) go to the handlers there. Each
// pointer id has its own state, so several fingers press different controls at once. Add it after the
// input system.
#include <map>
#include <vector>

#include "engine/ui/canvas_items.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/world.h"

namespace Engine {

enum class PointerEvent { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag, Scroll };

// Calls the handlers of that event on the object's active and enabled components; true if there was one.
bool ExecutePointerEvent(GameObject& target, PointerEvent kind, PointerEventData& data);
// The object or its nearest ancestor with a handler of that event; null if none.
GameObject* GetEventHandler(GameObject* start, PointerEvent kind);
// Runs the event on GetEventHandler(start); returns the object that handled it.
GameObject* ExecuteHierarchy(GameObject* start, PointerEvent kind, PointerEventData& data);

class EventSystem : public System {
public:
    // Becomes its world's event system (World::Service<EventSystem>()) until it is destroyed.
    explicit EventSystem(World& world);
    ~EventSystem() override;
    // The world's event system, or null.
    static EventSystem* Of(const World& world) { return world.Service<EventSystem>(); }

    float pixelDragThreshold = 10;

    void BeginFrame() override;

    // Everything under a screen point that takes pointers, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    // The state of a pointer that is down; null otherwise.
    const PointerEventData* GetPointerEventData(int pointerId) const;
    bool IsPointerOverGameObject(int pointerId) const;

    // The control with keyboard focus (the last one pressed), or null.
    GameObject* selectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object) { selected_ = object; }

private:
    RaycastResult RaycastTop(Vector2 screenPosition);
    void Press(PointerEventData& data);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data, bool canceled);
    void EnterExit(PointerEventData& data, GameObject* target);

    World& world_;
    std::map<int, PointerEventData> pointers_;
    Handle<GameObject> selected_;
};

}  // namespace Engine
