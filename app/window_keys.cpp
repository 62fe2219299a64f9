/*
 * Registers itself with the world on construction, then switches the display's full screen state
 * from BeginFrame.
 */
#include "app/window_keys.h"

#include "app/display.h"
#include "engine/input/input.h"

namespace App {

WindowKeys::WindowKeys(Engine::World& world, Display& display) : world_(world), display_(display) {
    world.AddSystem(this);
}

void WindowKeys::BeginFrame() {
    const Engine::Input& input = world_.input();
    // Alt is read as held, Return as newly pressed, so Alt must come first.
    bool alt = input.GetKey(Engine::KeyCode::LeftAlt) || input.GetKey(Engine::KeyCode::RightAlt);
    if (input.GetKeyDown(Engine::KeyCode::F11) || (alt && input.GetKeyDown(Engine::KeyCode::Return)))
        display_.SetFullscreen(!display_.fullscreen());
}

}  // namespace App
