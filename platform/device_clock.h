#pragma once
// The device's calendar clock: the one thing that reads the time of day. Lives, reminders and receipts
// count on it; tests set it by hand. Frame time is another clock (engine/time.h): this one is never
// stepped by frames.
#include <cstdint>
#include <string>

namespace Engine {
class World;
}

namespace Platform {

// A local date and time of day, fields as people write them (month 1..12, day 1..31, hour 0..23).
struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    bool operator==(const LocalDateTime&) const = default;
    // "2024-05-01 21:00:00".
    std::string ToString() const;
};

class DeviceClock {
public:
    // The clock its owner registered on the world (World::SetService), or null.
    static DeviceClock* Of(const Engine::World& world);

    virtual ~DeviceClock() = default;
    // Microseconds since 1970-01-01 00:00 UTC.
    virtual int64_t UtcNowMicros() const = 0;
    // How far the local time zone is ahead of UTC at that moment (seconds since 1970 UTC), summer time
    // included.
    virtual int32_t UtcOffsetSeconds(int64_t utcSeconds) const = 0;

    // Seconds and milliseconds since 1970-01-01 00:00 UTC.
    int64_t NowSeconds() const;
    int64_t UtcNowMillis() const;
    // Microseconds since 1970-01-01 00:00 of the local wall clock: the local date and time read as if
    // they were UTC (so a change of time zone moves it, as the device's clock face does).
    int64_t LocalNowMicros() const;
    LocalDateTime ToLocal(int64_t seconds) const;
    // The moment of a local time. Fields past their range roll over (day 32 of May is the 1st of June,
    // hour 24 the next day's midnight), so "tomorrow at 10" is {year, month, day + 1, 10}.
    int64_t FromLocal(const LocalDateTime& local) const;
    LocalDateTime LocalNow() const { return ToLocal(NowSeconds()); }
};

// The machine's clock and time zone.
class SystemDeviceClock : public DeviceClock {
public:
    int64_t UtcNowMicros() const override;
    int32_t UtcOffsetSeconds(int64_t utcSeconds) const override;
};

// A clock that stands where it is set, in a zone a fixed offset from UTC (tests, tools, the headless game).
class ManualDeviceClock : public DeviceClock {
public:
    // localMicros: the local wall clock; UTC is offsetMinutes behind it.
    explicit ManualDeviceClock(int64_t localMicros = 0, int32_t offsetMinutes = 0);
    // A local date and time, utcOffsetSeconds ahead of UTC.
    ManualDeviceClock(const LocalDateTime& now, int32_t utcOffsetSeconds);
    explicit ManualDeviceClock(const LocalDateTime& now) : ManualDeviceClock(now, 0) {}

    void Set(int64_t localMicros) { utcMicros_ = localMicros - int64_t(offset_) * 1'000'000; }
    void Set(const LocalDateTime& now) { utcMicros_ = FromLocal(now) * 1'000'000; }
    void AdvanceSeconds(double seconds) { utcMicros_ += static_cast<int64_t>(seconds * 1e6); }

    int64_t UtcNowMicros() const override { return utcMicros_; }
    int32_t UtcOffsetSeconds(int64_t) const override { return offset_; }

private:
    int32_t offset_;
    int64_t utcMicros_ = 0;
};

}  // namespace Platform
