/*
 * Folds one frame's events into state the game can query until the next frame. BeginFrame first
 * drops touches that finished in the previous frame and clears the per-frame flags, deltas and
 * text, then Apply replays the releases held back earlier, and the new events come last. Held
 * keys, the held mouse button and the mouse position carry over between frames, changed by events
 * or by Reset.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/application.h"

namespace Engine {
namespace {
// Key codes past the end share the last slot, so a stray value cannot index outside the key
// arrays.
size_t KeyIndex(KeyCode k, size_t count) { return std::min(static_cast<size_t>(k), count - 1); }
}  // namespace

// The result points into touches_, so it is good only until that list next changes.
Touch* Input::FindTouch(int id) {
    for (Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void Input::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::PointerDown: {
            if (FindTouch(e.pointerId)) break;
            touches_.push_back({e.pointerId, e.position, {}, TouchPhase::Began, e.fromMouse});
            if (e.fromMouse) {
                mouseHeld_ = mouseDown_ = true;
                mouse_ = e.position;
            }
            break;
        }
        case InputEvent::Kind::PointerMove: {
            Touch* t = FindTouch(e.pointerId);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) break;
            // Moves add up over the frame: from x 10 to 14 to 19 gives a delta of 9, not just the
            // last step.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that begins and moves in one frame still reads Began, so the game does not
            // miss its start.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (e.fromMouse) mouse_ = e.position;
            break;
        }
        case InputEvent::Kind::PointerUp:
        case InputEvent::Kind::PointerCancel: {
            Touch* t = FindTouch(e.pointerId);
            if (!t) break;
            // Ending the touch now would overwrite Began before the game saw it. The release waits
            // for the next BeginFrame, which has set the phase to Stationary by then, and the
            // mouse button also reads as held until that point.
            if (t->phase == TouchPhase::Began) {
                deferredUps_.push_back(e);
                break;
            }
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.kind == InputEvent::Kind::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            if (e.fromMouse) {
                mouseHeld_ = false;
                mouseUp_ = true;
                mouse_ = e.position;
            }
            break;
        }
        case InputEvent::Kind::MouseMove: mouse_ = e.position; break;
        case InputEvent::Kind::KeyDown:
            // Tested before held_ is set, so a repeated KeyDown for a held key does not count as a
            // new press.
            if (!held_[KeyIndex(e.key, kKeys)]) down_[KeyIndex(e.key, kKeys)] = true;
            held_[KeyIndex(e.key, kKeys)] = true;
            break;
        case InputEvent::Kind::KeyUp:
            held_[KeyIndex(e.key, kKeys)] = false;
            up_[KeyIndex(e.key, kKeys)] = true;
            break;
        case InputEvent::Kind::Text: text_ += e.text; break;
        case InputEvent::Kind::Scroll: scroll_ += e.position; break;
        case InputEvent::Kind::Quit: application_.Quit(); break;
        case InputEvent::Kind::FocusGained: application_.hasFocus = true; break;
        case InputEvent::Kind::FocusLost: application_.hasFocus = false; break;
    }
}

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    down_.fill(false);
    up_.fill(false);
    mouseDown_ = mouseUp_ = false;
    scroll_ = {};
    text_.clear();
    // The swap empties deferredUps_ first, so each release is replayed once and Apply can add new
    // ones for this frame.
    std::vector<InputEvent> deferred;
    deferred.swap(deferredUps_);
    for (const InputEvent& e : deferred) Apply(e);
    for (const InputEvent& e : events) Apply(e);
}

void Input::Reset() {
    touches_.clear();
    deferredUps_.clear();
    held_.fill(false);
    down_.fill(false);
    up_.fill(false);
    mouseHeld_ = mouseDown_ = mouseUp_ = false;
    mouse_ = scroll_ = {};
    text_.clear();
}

Touch Input::GetTouch(int index) const {
    return index >= 0 && index < static_cast<int>(touches_.size()) ? touches_[index] : Touch{};
}
bool Input::GetKey(KeyCode key) const { return held_[KeyIndex(key, kKeys)]; }
bool Input::GetKeyDown(KeyCode key) const { return down_[KeyIndex(key, kKeys)]; }
bool Input::GetKeyUp(KeyCode key) const { return up_[KeyIndex(key, kKeys)]; }
bool Input::anyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }) || mouseHeld_;
}

}  // namespace Engine
