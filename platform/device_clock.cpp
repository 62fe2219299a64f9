#include "platform/device_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/world.h"

namespace Platform {
namespace {

using namespace std::chrono;

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Days since 1970-01-01 of a civil date; months and days out of range roll over.
int64_t DaysFromCivil(int year, int month, int day) {
    int64_t months = static_cast<int64_t>(year) * 12 + (month - 1);
    int64_t y = FloorDiv(months, 12);
    auto m = static_cast<unsigned>(months - y * 12 + 1);
    sys_days first = year_month_day{std::chrono::year(static_cast<int>(y)), std::chrono::month(m), std::chrono::day(1)};
    return first.time_since_epoch().count() + (day - 1);
}

LocalDateTime CivilFromSeconds(int64_t seconds) {
    int64_t days = FloorDiv(seconds, 86400);
    int64_t rest = seconds - days * 86400;
    year_month_day date{sys_days{std::chrono::days{days}}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(rest / 3600),
            static_cast<int>(rest % 3600 / 60), static_cast<int>(rest % 60)};
}

int64_t SecondsFromCivil(const LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + static_cast<int64_t>(t.hour) * 3600 +
           static_cast<int64_t>(t.minute) * 60 + t.second;
}

}  // namespace

std::string LocalDateTime::ToString() const {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

DeviceClock* DeviceClock::Of(const Engine::World& world) { return world.Service<DeviceClock>(); }

int64_t DeviceClock::NowSeconds() const { return FloorDiv(UtcNowMicros(), 1'000'000); }
int64_t DeviceClock::UtcNowMillis() const { return FloorDiv(UtcNowMicros(), 1000); }

int64_t DeviceClock::LocalNowMicros() const {
    int64_t utc = UtcNowMicros();
    return utc + int64_t(UtcOffsetSeconds(FloorDiv(utc, 1'000'000))) * 1'000'000;
}

LocalDateTime DeviceClock::ToLocal(int64_t seconds) const { return CivilFromSeconds(seconds + UtcOffsetSeconds(seconds)); }

int64_t DeviceClock::FromLocal(const LocalDateTime& local) const {
    // The offset in force at the moment itself: taken at the first guess, then once more in case the
    // guess fell on the other side of a change of summer time.
    int64_t wall = SecondsFromCivil(local);
    int64_t guess = wall - UtcOffsetSeconds(wall);
    return wall - UtcOffsetSeconds(guess);
}

int64_t SystemDeviceClock::UtcNowMicros() const {
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemDeviceClock::UtcOffsetSeconds(int64_t utcSeconds) const {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    // tm_gmtoff: the zone's offset east of UTC in force at that moment.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

ManualDeviceClock::ManualDeviceClock(int64_t localMicros, int32_t offsetMinutes) : offset_(offsetMinutes * 60) {
    Set(localMicros);
}

ManualDeviceClock::ManualDeviceClock(const LocalDateTime& now, int32_t utcOffsetSeconds) : offset_(utcOffsetSeconds) {
    Set(now);
}

}  // namespace Platform
