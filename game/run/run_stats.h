#pragma once
// What one run came to, and the JSON Lines of a series of runs: one object per run, then a summary.
#include <cstdint>
#include <string>
#include <vector>

namespace Velorin {

struct RunStats {
    int32_t run = 0;     // from 1
    int32_t score = 0;
    float time = 0;      // game seconds
    std::string cause;   // what ended it ("crash", "ufo", "desertion", "health"; "unknown" when nothing said)
    int32_t ultas = 0;   // fired
    int32_t kits = 0;    // picked up
    int32_t ufos = 0;    // destroyed
};

// {"run", "score", "time", "cause", "ultas", "kits", "ufos"} on one line, time to the millisecond.
std::string StatsLine(const RunStats& stats);
// {"runs", "median_score", "median_time"} on one line (medians of an even count: the mean of the middle two).
std::string SummaryLine(const std::vector<RunStats>& runs);

}  // namespace Velorin
