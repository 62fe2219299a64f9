#pragma once
// The device's calendar clock: wall time and the local time of day. Reminders, receipts and lives count on
// it; tests set it. Frame time is another clock (engine/time.h): this one is never stepped by frames.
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
    // Seconds since 1970-01-01 00:00 UTC.
    virtual int64_t NowSeconds() const = 0;
    virtual LocalDateTime ToLocal(int64_t seconds) const = 0;
    // The moment of a local time. Fields past their range roll over (day 32 of May is the 1st of June,
    // hour 24 the next day's midnight), so "tomorrow at 10" is {year, month, day + 1, 10}.
    virtual int64_t FromLocal(const LocalDateTime& local) const = 0;

    LocalDateTime LocalNow() const { return ToLocal(NowSeconds()); }
};

// The machine's clock and time zone.
class SystemDeviceClock : public DeviceClock {
public:
    int64_t NowSeconds() const override;
    LocalDateTime ToLocal(int64_t seconds) const override;
    int64_t FromLocal(const LocalDateTime& local) const override;
};

// A clock that stands where it is set, in a zone of a fixed offset from UTC (tests, the headless game).
class SetDeviceClock : public DeviceClock {
public:
    explicit SetDeviceClock(LocalDateTime now = {2024, 1, 1, 12, 0, 0}, int utcOffsetSeconds = 0);
    void Set(const LocalDateTime& now) { now_ = FromLocal(now); }
    void Advance(int64_t seconds) { now_ += seconds; }

    int64_t NowSeconds() const override { return now_; }
    LocalDateTime ToLocal(int64_t seconds) const override;
    int64_t FromLocal(const LocalDateTime& local) const override;

private:
    int offset_;
    int64_t now_ = 0;
};

}  // namespace Platform
