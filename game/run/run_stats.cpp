/*
 * Builds the JSON text for a series of runs: one function writes a single run, the other reduces a
 * list to its count and medians. Both use ordered_json, which keeps the keys in the order they are
 * assigned.
 */
#include "game/run/run_stats.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace Velorin {
namespace {

// Still in seconds: 12.3456 becomes 12345.6, rounds to 12346 and returns 12.346.
double Milliseconds(double seconds) { return std::round(seconds * 1000) / 1000; }

template <class F>
double Median(const std::vector<RunStats>& runs, F of) {
    // Needed for more than the result: with no values, n / 2 - 1 below would wrap around and index
    // out of range.
    if (runs.empty()) return 0;
    std::vector<double> values;
    for (const RunStats& r : runs) values.push_back(of(r));
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Scores 10, 20, 30, 40 give (20 + 30) / 2 = 25; with three values, index 1 is the middle.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

std::string StatsLine(const RunStats& stats) {
    nlohmann::ordered_json line;
    line["run"] = stats.run;
    line["score"] = stats.score;
    line["time"] = Milliseconds(stats.time);
    line["cause"] = stats.cause.empty() ? "unknown" : stats.cause;
    line["ultas"] = stats.ultas;
    line["kits"] = stats.kits;
    line["ufos"] = stats.ufos;
    return line.dump();
}

std::string SummaryLine(const std::vector<RunStats>& runs) {
    nlohmann::ordered_json line;
    line["runs"] = runs.size();
    line["median_score"] = Median(runs, [](const RunStats& r) { return static_cast<double>(r.score); });
    line["median_time"] = Milliseconds(Median(runs, [](const RunStats& r) { return static_cast<double>(r.time); }));
    return line.dump();
}

}  // namespace Velorin
