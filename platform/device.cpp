/*
 * Finds the device services through the world, by type, without a global.
 */
#include "platform/device.h"

#include "engine/world.h"

namespace Platform {
Device* Device::Of(const Engine::World& world) { return world.Service<Device>(); }
}  // namespace Platform
