/*
 * Turns milliseconds into UTC day and week numbers and back into end times, and writes a day
 * number as a date.
 */
#include "server/utc_calendar.h"

#include <cstdio>

namespace Server {
namespace {
// C++ division rounds towards zero, so one is taken off when the signs differ and a remainder is
// left: -1 by 7 gives -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

int64_t UtcDay(int64_t ms) { return FloorDiv(ms, kDayMs); }

// 1970-01-01 was a Thursday, so the first Monday is day 4.
int64_t UtcWeekOfDay(int64_t day) { return FloorDiv(day + 3, 7); }
int64_t FirstDayOfWeek(int64_t week) { return week * 7 - 3; }
int64_t DayEndMs(int64_t day) { return (day + 1) * kDayMs; }
int64_t WeekEndMs(int64_t week) { return DayEndMs(FirstDayOfWeek(week) + 6); }

std::string DateText(int64_t day) {
    // Days to a civil date (proleptic Gregorian calendar).
    int64_t z = day + 719468;
    int64_t era = FloorDiv(z, 146097);
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // The year computed above starts in March, so January and February belong to the next one: day
    // 0 gives y 1969 and m 1, and becomes 1970.
    if (m <= 2) ++y;
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y), static_cast<long long>(m),
                  static_cast<long long>(d));
    return text;
}

}  // namespace Server
