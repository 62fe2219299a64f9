#pragma once
// The parts of a popup that come out one after the other ("bubbles"), and the routine that brings them:
// each appears after its delay of real time since the one before, five times sooner once the player has
// touched or clicked, and jiggles its button if it has one.
#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Velorin {

struct Bubble {
    std::string name;
    float delay = 0;  // real seconds after the bubble before
    Engine::Handle<Engine::GameObject> go;
};

// The factor on the delays once the player has touched.
inline constexpr float kBubbleSpeedUp = 0.2f;

void HideBubbles(const std::vector<Bubble>& bubbles);
// Waits a frame, then shows the bubbles in order; onShown after each. Runs as a routine of the caller.
Engine::Routine BubbleCascade_Routine(Engine::World& world, std::vector<Bubble> bubbles,
                                      std::function<void(const Bubble&)> onShown = {});

}  // namespace Velorin
