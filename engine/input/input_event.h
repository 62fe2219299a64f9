#pragma once
// What an input source reports: raw pointer, key and text events in screen pixels (bottom-left origin).
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math.h"

namespace Engine {

struct InputEvent {
    enum class Kind {
        PointerDown, PointerMove, PointerUp, PointerCancel, MouseMove, KeyDown, KeyUp, Text, Scroll, Quit,
        FocusGained, FocusLost  // the window gained or lost the player's attention
    };
    InputEvent() = default;
    explicit InputEvent(Kind k) : kind(k) {}
    InputEvent(Kind k, int id, bool mouse, Vector2 p) : kind(k), pointerId(id), fromMouse(mouse), position(p) {}

    Kind kind = Kind::Quit;
    int pointerId = 0;  // the mouse is pointer 0 while its button is down
    bool fromMouse = false;
    Vector2 position;   // pointers; Scroll: the wheel's delta
    KeyCode key = KeyCode::None;
    std::string text;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends what happened since the last call.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace Engine
