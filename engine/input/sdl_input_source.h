#pragma once
// Input from SDL's event queue: the mouse's main button acts as one touch, fingers as touches with small
// pointer ids (the lowest free), keys, typed text, the wheel and the window's close button.
#include <cstdint>
#include <map>
#include <set>

#include "engine/input/input_event.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Engine {

class SdlInputSource : public InputSource {
public:
    // Positions are reported in the renderer's output pixels.
    SdlInputSource(SDL_Window* window, SDL_Renderer* renderer);
    void Poll(std::vector<InputEvent>& out) override;

private:
    int Allocate();
    Vector2 FromWindow(int x, int y) const;
    Vector2 FromNormalized(float x, float y) const;
    // A window that loses the player's attention may never hear the release of a press in progress: the
    // press is called off instead of staying down.
    void CancelPointers(std::vector<InputEvent>& out);
    // Reports a pointer event and remembers where the pointer is.
    void Emit(std::vector<InputEvent>& out, InputEvent::Kind kind, int id, bool mouse, Vector2 position);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::set<int> used_;
    int mousePointer_ = -1;
    std::map<int64_t, int> fingers_;
    std::map<int, Vector2> last_;  // pointers that are down: where they were last
};

}  // namespace Engine
