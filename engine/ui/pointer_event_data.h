#pragma once
// What the UI knows about one pointer: where it is, what it pressed, what it drags, what it is over.
#include <vector>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace Engine {

class Graphic;

struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    Vector2 screenPosition;
    int depth = 0;  // 0 for the topmost hit
    bool valid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;          // since the previous event
    Vector2 pressPosition;
    Vector2 scrollDelta;
    Handle<GameObject> pointerEnter;     // the object the pointer is over
    Handle<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Handle<GameObject> rawPointerPress;  // the object hit by the press
    Handle<GameObject> pointerDrag;      // the object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Handle<GameObject>> hovered;  // objects that got an enter and no exit yet
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    // Set by a handler that has dealt with the event.
    bool used = false;
};

}  // namespace Engine
