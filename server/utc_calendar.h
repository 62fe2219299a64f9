#pragma once
// UTC days and weeks as the boards count them: a day is a number of days since 1970-01-01, a week a
// number of weeks that start on Monday.
#include <cstdint>
#include <string>

namespace Server {

constexpr int64_t kDayMs = 86400000;

// The day that holds the moment (floor division, so moments before 1970 work too).
int64_t UtcDay(int64_t ms);
// The Monday-based week that holds the day.
int64_t UtcWeekOfDay(int64_t day);
int64_t FirstDayOfWeek(int64_t week);
// The moment a day or a week ends (the start of the next one), in milliseconds.
int64_t DayEndMs(int64_t day);
int64_t WeekEndMs(int64_t week);
// "2024-05-17".
std::string DateText(int64_t day);

}  // namespace Server
