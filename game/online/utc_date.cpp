/*
 * Turns UTC milliseconds into day numbers, converts those to calendar dates and back, and reads
 * dates from text. Day 0 is 1970-01-01, so days can be stepped and compared as plain integers.
 */
#include "game/online/utc_date.h"

#include <chrono>

#include "engine/world.h"
#include "platform/device_clock.h"

namespace Velorin {

int64_t UtcNowMillis(const Engine::World& world) {
    if (const Platform::DeviceClock* clock = Platform::DeviceClock::Of(world)) return clock->UtcNowMillis();
    return Platform::SystemDeviceClock().UtcNowMillis();
}

int64_t UtcDayOf(int64_t millis) {
    // Division rounds toward zero, so times before 1970 need the step down: -1 gives quotient 0
    // and remainder -1, hence day -1, while -kDayMillis divides evenly and stays at -1.
    int64_t day = millis / kDayMillis;
    return millis % kDayMillis < 0 ? day - 1 : day;
}

UtcDate DateOfDay(int64_t day) {
    std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
    return {static_cast<int32_t>(ymd.year()), static_cast<int32_t>(static_cast<unsigned>(ymd.month())),
            static_cast<int32_t>(static_cast<unsigned>(ymd.day()))};
}

int64_t DayOfDate(const UtcDate& date) {
    // The month has to be 1 to 12, or the result is unspecified.
    std::chrono::sys_days days{std::chrono::year_month_day{
        std::chrono::year{date.year}, std::chrono::month{static_cast<unsigned>(date.month)},
        std::chrono::day{static_cast<unsigned>(date.day)}}};
    return days.time_since_epoch().count();
}

std::optional<UtcDate> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t from, size_t count, int32_t& out) {
        out = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    UtcDate date;
    if (!number(0, 4, date.year) || !number(5, 2, date.month) || !number(8, 2, date.day)) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year{date.year},
                                    std::chrono::month{static_cast<unsigned>(date.month)},
                                    std::chrono::day{static_cast<unsigned>(date.day)}};
    // Well-formed digits can still name no real day: 2023-02-29 is refused, 2024-02-29 passes.
    if (!ymd.ok()) return std::nullopt;
    return date;
}

}  // namespace Velorin
