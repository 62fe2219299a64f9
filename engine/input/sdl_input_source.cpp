/*
 * Drains SDL's event queue and turns it into InputEvents. A mouse press or a finger takes a
 * pointer id when it goes down, keeps it through its moves and gives it back on release, with
 * used_, mousePointer_, fingers_ and last_ kept in step along the way. Losing focus or being
 * minimized cancels the pointers that are down. Window and finger coordinates are both converted
 * to output pixels with y pointing up.
 */
#include "engine/input/sdl_input_source.h"

#include <SDL.h>


namespace Engine {
namespace {

// The range arithmetic needs letters, digits and F-keys to be consecutive in KeyCode, as they are
// in SDL. Keys without a counterpart become None, which Poll drops.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // Android's back key arrives as AC_BACK
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        default: return KeyCode::None;
    }
}

}  // namespace

SdlInputSource::SdlInputSource(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
    // Touches and the mouse are told apart here; SDL must not echo one as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Mouse and fingers draw from the same pool: with 0 and 2 taken, the next pointer gets 1.
int SdlInputSource::Allocate() {
    int id = 0;
    while (used_.count(id)) ++id;
    used_.insert(id);
    return id;
}

// Window units can differ from output pixels on high-density displays, hence the scale. The half
// moves the point to the pixel's centre, and y is flipped: in an 800x600 window with 1600x1200
// output, (0, 0) becomes (1, 1199).
Vector2 SdlInputSource::FromWindow(int x, int y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    float sx = ww > 0 ? static_cast<float>(ow) / ww : 1, sy = wh > 0 ? static_cast<float>(oh) / wh : 1;
    return {(x + 0.5f) * sx, oh - (y + 0.5f) * sy};
}

// SDL gives finger positions as fractions of the window from the top left: (0.25, 0.25) on
// 1600x1200 output becomes (400, 900).
Vector2 SdlInputSource::FromNormalized(float x, float y) const {
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    return {x * ow, (1 - y) * oh};
}

// A focus event carries no position, so each cancel uses the pointer's last known one; the maps
// must therefore be cleared after the events are built. A release that still arrives later finds
// no pointer and is ignored.
void SdlInputSource::CancelPointers(std::vector<InputEvent>& out) {
    if (mousePointer_ >= 0) out.push_back({InputEvent::Kind::PointerCancel, mousePointer_, true, last_[mousePointer_]});
    for (auto& [finger, id] : fingers_) out.push_back({InputEvent::Kind::PointerCancel, id, false, last_[id]});
    mousePointer_ = -1;
    fingers_.clear();
    used_.clear();
    last_.clear();
}

void SdlInputSource::Emit(std::vector<InputEvent>& out, InputEvent::Kind kind, int id, bool mouse, Vector2 position) {
    out.push_back({kind, id, mouse, position});
    // Dropping the entry on release keeps last_ limited to pointers that are down, since ids are
    // reused.
    if (kind == InputEvent::Kind::PointerUp) last_.erase(id);
    else last_[id] = position;
}

void SdlInputSource::Poll(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: out.push_back(InputEvent(InputEvent::Kind::Quit)); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    out.push_back(InputEvent(InputEvent::Kind::FocusGained));
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // The cancels go out ahead of FocusLost, so the presses are already called off
                    // when the focus change is handled.
                    CancelPointers(out);
                    out.push_back(InputEvent(InputEvent::Kind::FocusLost));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL made from touches are skipped, as the finger events
                // already report them, and a second press is ignored while one is in progress.
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || mousePointer_ >= 0) break;
                mousePointer_ = Allocate();
                Emit(out, InputEvent::Kind::PointerDown, mousePointer_, true, FromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || mousePointer_ < 0) break;
                // The release is emitted while mousePointer_ still holds the id; only then is the
                // id freed.
                Emit(out, InputEvent::Kind::PointerUp, mousePointer_, true, FromWindow(e.button.x, e.button.y));
                used_.erase(mousePointer_);
                mousePointer_ = -1;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // With the button down the motion drags the mouse's touch. Otherwise it is a plain
                // MouseMove, which moves the mouse position without touching any pointer, so its
                // id of 0 has no meaning.
                if (mousePointer_ >= 0)
                    Emit(out, InputEvent::Kind::PointerMove, mousePointer_, true, FromWindow(e.motion.x, e.motion.y));
                else
                    out.push_back({InputEvent::Kind::MouseMove, 0, true, FromWindow(e.motion.x, e.motion.y)});
                break;
            // The precise values keep the fractional steps of smooth wheels and trackpads.
            case SDL_MOUSEWHEEL: out.push_back({InputEvent::Kind::Scroll, 0, true, {e.wheel.preciseX, e.wheel.preciseY}}); break;
            case SDL_FINGERDOWN: {
                if (fingers_.count(e.tfinger.fingerId)) break;
                int id = Allocate();
                fingers_[e.tfinger.fingerId] = id;
                Emit(out, InputEvent::Kind::PointerDown, id, false, FromNormalized(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = fingers_.find(e.tfinger.fingerId);
                // Motion of an unknown finger, such as one cancelled on focus loss, is dropped
                // until it goes down again.
                if (it != fingers_.end())
                    Emit(out, InputEvent::Kind::PointerMove, it->second, false, FromNormalized(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                auto it = fingers_.find(e.tfinger.fingerId);
                if (it == fingers_.end()) break;
                Emit(out, InputEvent::Kind::PointerUp, it->second, false, FromNormalized(e.tfinger.x, e.tfinger.y));
                // The id is read through the iterator, so it must be freed before the erase below
                // invalidates it.
                used_.erase(it->second);
                fingers_.erase(it);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is filtered out, so holding a key yields a single KeyDown.
                if (e.key.repeat) break;
                KeyCode k = MapKey(e.key.keysym.sym);
                if (k == KeyCode::None) break;
                InputEvent ev{e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
                ev.key = k;
                out.push_back(ev);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent ev{InputEvent::Kind::Text};
                // Copies the characters out of e, which the next SDL_PollEvent overwrites.
                ev.text = e.text.text;
                out.push_back(ev);
                break;
            }
            default: break;
        }
    }
}

}  // namespace Engine
