#pragma once
// The device's wall clock: the one thing that reads the time of day. Lives and other player-facing moments
// count on it; tests set it by hand.
#include <cstdint>

namespace Platform {

class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    // Microseconds since 1970-01-01 00:00 of the device's local wall clock: the local date and time read
    // as if they were UTC (so a change of time zone moves it, as the device's clock face does).
    virtual int64_t LocalNowMicros() const = 0;
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual int64_t UtcNowMillis() const = 0;
};

// The machine's clock and time zone.
class SystemDeviceClock : public DeviceClock {
public:
    int64_t LocalNowMicros() const override;
    int64_t UtcNowMillis() const override;
};

// A clock that shows what it is told to (tests, tools).
class ManualDeviceClock : public DeviceClock {
public:
    // localMicros: the local wall clock; the UTC clock is offsetMinutes behind it.
    explicit ManualDeviceClock(int64_t localMicros = 0, int32_t offsetMinutes = 0)
        : local_(localMicros), offsetMinutes_(offsetMinutes) {}
    int64_t LocalNowMicros() const override { return local_; }
    int64_t UtcNowMillis() const override { return (local_ - int64_t(offsetMinutes_) * 60'000'000) / 1000; }
    void Set(int64_t localMicros) { local_ = localMicros; }
    void AdvanceSeconds(double seconds) { local_ += static_cast<int64_t>(seconds * 1e6); }

private:
    int64_t local_;
    int32_t offsetMinutes_;
};

}  // namespace Platform
