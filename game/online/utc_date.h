#pragma once
// UTC dates as the boards count them: a day is a number of days since 1970-01-01, and the time now comes
// from the device's clock (the one the application registered, else the machine's).
#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {
class World;
}

namespace Velorin {

constexpr int64_t kDayMillis = 86'400'000;

struct UtcDate {
    int32_t year = 1970;
    int32_t month = 1;  // 1..12
    int32_t day = 1;    // 1..31
};

// Milliseconds since 1970-01-01 UTC by the world's device clock.
int64_t UtcNowMillis(const Engine::World& world);
// The day holding a moment (floor division: moments before 1970 work too).
int64_t UtcDayOf(int64_t millis);
UtcDate DateOfDay(int64_t day);
// The day of a date that exists.
int64_t DayOfDate(const UtcDate& date);
// "2024-05-17" exactly, and a date that exists; none otherwise.
std::optional<UtcDate> ParseIsoDate(std::string_view text);

}  // namespace Velorin
