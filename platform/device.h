#pragma once
// The device services the application installs at start: the wall clock, web requests and the region.
// Null members (or no Device at all) leave users to their own embedded defaults.
#include <optional>
#include <string>

namespace Platform {

class DeviceClock;
class WebRequest;

struct Device {
    // Null until the application installs one.
    static Device* Default();
    static void SetDefault(Device* device);

    DeviceClock* clock = nullptr;
    WebRequest* webRequest = nullptr;
    // Two upper-case letters, or empty when the device has none; none: read from the locale.
    std::optional<std::string> region;
};

}  // namespace Platform
