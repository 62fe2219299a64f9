#pragma once
// The input of the current frame, read by the game: touches (the mouse acts as one touch), keys, typed
// text and the wheel. The world's input system fills it at the start of every frame.
#include <array>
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

struct Application;

// One game's input (World::input()).
class Input {
public:
    explicit Input(Application& application) : application_(application) {}
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The touch at an index of this frame's list (touches in the order they began).
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }

    bool GetKey(KeyCode key) const;      // held
    bool GetKeyDown(KeyCode key) const;  // went down this frame
    bool GetKeyUp(KeyCode key) const;    // went up this frame
    bool anyKey() const;
    // Button 0 only: the mouse's main button.
    bool GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
    Vector2 mousePosition() const { return mouse_; }
    Vector2 mouseScrollDelta() const { return scroll_; }
    // Text typed this frame (UTF-8).
    const std::string& inputString() const { return text_; }

    // Starts a new frame from the events of the sources (the input system calls it). Quit and focus
    // events go to the application.
    void BeginFrame(const std::vector<InputEvent>& events);
    // Forgets every touch, key and pointer.
    void Reset();

private:
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    Touch* FindTouch(int id);
    void Apply(const InputEvent& e);

    Application& application_;
    std::vector<Touch> touches_;
    std::vector<InputEvent> deferredUps_;  // a pointer that went down and up in one frame ends in the next
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    Vector2 mouse_, scroll_;
    std::string text_;
};

}  // namespace Engine
