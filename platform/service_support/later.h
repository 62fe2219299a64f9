#pragma once
// How an embedded service answers the game: on the main thread, in a later frame than the one that asked,
// as a real service's answer arrives, and never after the service is gone.
#include <functional>
#include <memory>

namespace Engine {
class World;
}

namespace Platform {

// Runs work from the world's main-thread queue once a frame after the current one has drained it,
// unless alive has expired by then.
void RunLater(Engine::World& world, std::weak_ptr<bool> alive, std::function<void()> work);

}  // namespace Platform
