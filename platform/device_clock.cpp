#include "platform/device_clock.h"

#include <chrono>
#include <ctime>

namespace Platform {

int64_t SystemDeviceClock::LocalNowMicros() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff: the zone's offset east of UTC in force at that moment, summer time included.
    int64_t micros = duration_cast<microseconds>(now.time_since_epoch()).count();
    return micros + int64_t(local.tm_gmtoff) * 1'000'000;
}

int64_t SystemDeviceClock::UtcNowMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace Platform
