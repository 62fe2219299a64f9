#pragma once
// The device services the application installs at start: web requests and the region (the clock is a
// service of its own, DeviceClock::Of).
// Null members (or no Device at all) leave users to their own embedded defaults.
#include <optional>
#include <string>

namespace Engine {
class World;
}

namespace Platform {

class WebRequest;

struct Device {
    // The one the application registered on the world, or null.
    static Device* Of(const Engine::World& world);

    WebRequest* webRequest = nullptr;
    // Two upper-case letters, or empty when the device has none; none: read from the locale.
    std::optional<std::string> region;
};

}  // namespace Platform
