#pragma once
// The input of the current frame, read by the game: touches (the mouse acts as one touch), keys, typed
// text and the wheel. The input system fills it at the start of every frame.
#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    bool fromMouse = false;
};

class Input {
public:
    static int touchCount() { return static_cast<int>(touches().size()); }
    // The touch at an index of this frame's list (touches in the order they began).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKey();
    // Button 0 only: the mouse's main button.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();
    // Text typed this frame (UTF-8).
    static const std::string& inputString();

    // Starts a new frame from the events of the sources (the input system calls it).
    static void BeginFrame(const std::vector<InputEvent>& events);
    // Forgets everything (tests).
    static void Reset();
};

}  // namespace Engine
