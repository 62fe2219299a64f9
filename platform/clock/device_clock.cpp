/*
 * Converts between seconds since 1970 and civil dates, in the machine's zone or at a fixed offset.
 * The system clock leaves the zone to the C library and falls back on the UTC arithmetic here when
 * that fails; the set clock uses the arithmetic alone and shifts by its offset, added in ToLocal
 * and taken off in FromLocal.
 */
#include "platform/clock/device_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/world.h"

namespace Platform {
namespace {

using namespace std::chrono;

// Days since 1970-01-01 of a civil date; months and days out of range roll over.
int64_t DaysFromCivil(int year, int month, int day) {
    // Counting months from year 0 lets them roll over: month 14 of 2024 is 24301, giving year 2025
    // and month 2. Negative counts round down, so m stays within 1 to 12.
    int64_t months = static_cast<int64_t>(year) * 12 + (month - 1);
    int64_t y = months >= 0 ? months / 12 : (months - 11) / 12;
    auto m = static_cast<unsigned>(months - y * 12 + 1);
    sys_days first = year_month_day{std::chrono::year(static_cast<int>(y)), std::chrono::month(m), std::chrono::day(1)};
    return first.time_since_epoch().count() + (day - 1);
}

LocalDateTime CivilFromSeconds(int64_t seconds) {
    // Rounded down, so rest is never negative: -1 gives day -1 and rest 86399, which is 23:59:59
    // on 1969-12-31.
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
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

int64_t SystemDeviceClock::NowSeconds() const {
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemDeviceClock::ToLocal(int64_t seconds) const {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return CivilFromSeconds(seconds);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int64_t SystemDeviceClock::FromLocal(const LocalDateTime& local) const {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;  // the zone's rule for that date decides
    std::time_t t = std::mktime(&tm);
    // mktime answers -1 on failure; the fields are then read as UTC, as ToLocal does in its own
    // fallback.
    return t == static_cast<std::time_t>(-1) ? SecondsFromCivil(local) : static_cast<int64_t>(t);
}

// offset_ must be set before Set runs, since FromLocal subtracts it.
SetDeviceClock::SetDeviceClock(LocalDateTime now, int utcOffsetSeconds) : offset_(utcOffsetSeconds) { Set(now); }

LocalDateTime SetDeviceClock::ToLocal(int64_t seconds) const { return CivilFromSeconds(seconds + offset_); }

int64_t SetDeviceClock::FromLocal(const LocalDateTime& local) const { return SecondsFromCivil(local) - offset_; }

}  // namespace Platform
