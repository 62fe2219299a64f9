#include "engine/input/input.h"

#include <algorithm>
#include <array>

#include "engine/application.h"

namespace Engine {
namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct State {
    std::vector<Touch> touches;
    std::vector<InputEvent> deferredUps;  // a pointer that went down and up in one frame ends in the next
    std::array<bool, kKeys> held{}, down{}, up{};
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    Vector2 mouse, scroll;
    std::string text;
};

State& S() {
    static State s;
    return s;
}

size_t KeyIndex(KeyCode k) { return std::min(static_cast<size_t>(k), kKeys - 1); }

Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void Apply(const InputEvent& e) {
    State& s = S();
    switch (e.kind) {
        case InputEvent::Kind::PointerDown: {
            if (FindTouch(e.pointerId)) break;
            s.touches.push_back({e.pointerId, e.position, {}, TouchPhase::Began, e.fromMouse});
            if (e.fromMouse) {
                s.mouseHeld = s.mouseDown = true;
                s.mouse = e.position;
            }
            break;
        }
        case InputEvent::Kind::PointerMove: {
            Touch* t = FindTouch(e.pointerId);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) break;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (e.fromMouse) s.mouse = e.position;
            break;
        }
        case InputEvent::Kind::PointerUp:
        case InputEvent::Kind::PointerCancel: {
            Touch* t = FindTouch(e.pointerId);
            if (!t) break;
            if (t->phase == TouchPhase::Began) {
                s.deferredUps.push_back(e);
                break;
            }
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.kind == InputEvent::Kind::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            if (e.fromMouse) {
                s.mouseHeld = false;
                s.mouseUp = true;
                s.mouse = e.position;
            }
            break;
        }
        case InputEvent::Kind::MouseMove: s.mouse = e.position; break;
        case InputEvent::Kind::KeyDown:
            if (!s.held[KeyIndex(e.key)]) s.down[KeyIndex(e.key)] = true;
            s.held[KeyIndex(e.key)] = true;
            break;
        case InputEvent::Kind::KeyUp:
            s.held[KeyIndex(e.key)] = false;
            s.up[KeyIndex(e.key)] = true;
            break;
        case InputEvent::Kind::Text: s.text += e.text; break;
        case InputEvent::Kind::Scroll: s.scroll += e.position; break;
        case InputEvent::Kind::Quit: Application::Quit(); break;
    }
}

}  // namespace

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    State& s = S();
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDown = s.mouseUp = false;
    s.scroll = {};
    s.text.clear();
    std::vector<InputEvent> deferred;
    deferred.swap(s.deferredUps);
    for (const InputEvent& e : deferred) Apply(e);
    for (const InputEvent& e : events) Apply(e);
}

void Input::Reset() { S() = State{}; }

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::GetKey(KeyCode key) { return S().held[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return S().down[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().up[KeyIndex(key)]; }
bool Input::anyKey() {
    const auto& h = S().held;
    return std::any_of(h.begin(), h.end(), [](bool b) { return b; }) || S().mouseHeld;
}
bool Input::GetMouseButton(int button) { return button == 0 && S().mouseHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
Vector2 Input::mousePosition() { return S().mouse; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
const std::string& Input::inputString() { return S().text; }

}  // namespace Engine
