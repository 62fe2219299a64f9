#pragma once
// The engine systems that move one world's objects: the trigger physics of the game's layers and the
// navigation of the UFO's square. Installed on the world before the scene is built, gone after it.
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"

namespace App {

class Simulation {
public:
    explicit Simulation(Engine::World& world);

    // The navigation square: the whole play area and the ring outside it where the UFO enters.
    static Engine::NavSurface Surface();

private:
    Engine::Physics physics_;
    Engine::Navigation navigation_;
};

}  // namespace App
