#pragma once
// The desktop window's own keys, read from the game's input like every key (so a script's presses count
// too): F11, and Enter with Alt held, switch full screen. Add it after the input system.
#include "engine/world.h"

namespace App {

class Display;

class WindowKeys : public Engine::System {
public:
    // The display outlives the world's systems (it is opened once for the whole program).
    WindowKeys(Engine::World& world, Display& display);
    void BeginFrame() override;

private:
    Engine::World& world_;
    Display& display_;
};

}  // namespace App
