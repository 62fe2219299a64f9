#include "app/simulation.h"

namespace App {

Simulation::Simulation(Engine::World& world) : physics_(world), navigation_(world, Surface()) {}

Engine::NavSurface Simulation::Surface() {
    Engine::NavSurface s;
    s.size = 120;  // world units, centred on the map
    s.cellSize = 0.5f;
    s.maxAgentRadius = 1;
    return s;
}

}  // namespace App
