/*
 * Keeps at most one autopilot per world, stored as a service of that world: a second one is
 * refused and the first stays, while registering the same one again is accepted.
 */
#include "framework/autopilot.h"

#include "engine/assert.h"
#include "engine/world.h"

namespace Framework {

Autopilot* Autopilot::Of(const Engine::World& world) { return world.Service<Autopilot>(); }

void Autopilot::Register(Engine::World& world, Autopilot& autopilot) {
    Autopilot* present = Of(world);
    if (present && present != &autopilot) {
        VELORIN_MISUSE("[Autopilot] The world has an autopilot already");
        return;
    }
    world.SetService<Autopilot>(&autopilot);
}

void Autopilot::Unregister(Engine::World& world, Autopilot& autopilot) { world.ClearService<Autopilot>(&autopilot); }

}  // namespace Framework
