#pragma once
// Input written by code: tests and autopilots queue pointer presses, moves and releases, keys and text;
// each is delivered at the poll it is due (0: the next one).
#include <vector>

#include "engine/input/input_event.h"

namespace Engine {

class ScriptedInputSource : public InputSource {
public:
    // afterPolls: how many polls to wait first.
    void Press(int pointerId, Vector2 position, int afterPolls = 0);
    void Move(int pointerId, Vector2 position, int afterPolls = 0);
    void Release(int pointerId, Vector2 position, int afterPolls = 0);
    // Down now, up holdPolls later, at the same place.
    void Tap(int pointerId, Vector2 position, int holdPolls = 1);
    void Key(KeyCode key, bool down, int afterPolls = 0);
    void Type(std::string text, int afterPolls = 0);
    void Queue(InputEvent event, int afterPolls = 0);

    // Events not yet delivered.
    size_t Pending() const { return queued_.size(); }
    void Poll(std::vector<InputEvent>& out) override;

private:
    struct Entry {
        long due;
        InputEvent event;
    };
    std::vector<Entry> queued_;
    long polls_ = 0;
};

}  // namespace Engine
