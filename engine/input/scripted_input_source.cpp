/*
 * Replays queued events on a clock that counts polls instead of time. The helpers build an event
 * and pass it to Queue, which stamps it with the poll it is due at.
 */
#include "engine/input/scripted_input_source.h"

#include <algorithm>

namespace Engine {

void ScriptedInputSource::Queue(InputEvent event, int afterPolls) {
    // After 5 polls, a wait of 2 gives due 7, which the eighth poll delivers. A negative wait
    // counts as 0.
    queued_.push_back({polls_ + std::max(0, afterPolls), std::move(event)});
}

void ScriptedInputSource::Press(int id, Vector2 p, int after) {
    Queue({InputEvent::Kind::PointerDown, id, false, p}, after);
}
void ScriptedInputSource::Move(int id, Vector2 p, int after) {
    Queue({InputEvent::Kind::PointerMove, id, false, p}, after);
}
void ScriptedInputSource::Release(int id, Vector2 p, int after) {
    Queue({InputEvent::Kind::PointerUp, id, false, p}, after);
}
void ScriptedInputSource::Tap(int id, Vector2 p, int hold) {
    Press(id, p);
    // At least one poll separates the press from the release, even for a hold of 0.
    Release(id, p, std::max(1, hold));
}
void ScriptedInputSource::Key(KeyCode key, bool down, int after) {
    InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    e.key = key;
    Queue(std::move(e), after);
}
void ScriptedInputSource::Type(std::string text, int after) {
    InputEvent e{InputEvent::Kind::Text};
    e.text = std::move(text);
    Queue(std::move(e), after);
}

void ScriptedInputSource::Poll(std::vector<InputEvent>& out) {
    // Stable order: events due at the same poll come out as queued.
    auto due = std::stable_partition(queued_.begin(), queued_.end(), [&](const Entry& e) { return e.due <= polls_; });
    for (auto it = queued_.begin(); it != due; ++it) out.push_back(std::move(it->event));
    queued_.erase(queued_.begin(), due);
    // Advances after delivery, so an event queued now with no wait is due at the next poll.
    ++polls_;
}

}  // namespace Engine
