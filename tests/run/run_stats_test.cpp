// The statistics lines of a series of runs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/run/run_stats.h"

namespace {

// Passes hand-made runs to StatsLine and SummaryLine and parses the returned text back as JSON, so
// the checks rest on field names and values, not on spacing or key order.
TEST(RunStatsTest, ARunsLineCarriesEveryFieldWithTheTimeToTheMillisecond) {
    Velorin::RunStats s{2, 41, 45.16687f, "crash", 3, 5, 1};
    const auto line = nlohmann::json::parse(Velorin::StatsLine(s));
    EXPECT_EQ(line["run"], 2);
    EXPECT_EQ(line["score"], 41);
    // The value has to be the double nearest 45.167. A rounded float merely widened to double
    // would differ in its late digits and fail.
    EXPECT_DOUBLE_EQ(line["time"].get<double>(), 45.167);
    EXPECT_EQ(line["cause"], "crash");
    EXPECT_EQ(line["ultas"], 3);
    EXPECT_EQ(line["kits"], 5);
    EXPECT_EQ(line["ufos"], 1);
    s.cause.clear();
    EXPECT_EQ(nlohmann::json::parse(Velorin::StatsLine(s))["cause"], "unknown") << "never an empty cause";
}

TEST(RunStatsTest, TheSummaryTakesTheMiddleRunOrTheMeanOfTheMiddleTwo) {
    struct Case {
        std::vector<std::pair<int, float>> runs;  // score, time
        double score, time;
    } cases[] = {
        {{{5, 10}}, 5, 10},
        {{{9, 30}, {1, 10}, {4, 20}}, 4, 20},
        {{{9, 30}, {1, 10}, {4, 20}, {6, 50}}, 5, 25},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<Velorin::RunStats> runs;
        // Runs keep the unsorted order of their case. For four runs the two medians are
        // independent: scores 4 and 6 give 5, while times 20 and 30 give 25, though they belong to
        // different runs.
        for (auto [score, time] : c.runs) runs.push_back({static_cast<int>(runs.size()) + 1, score, time, "health"});
        const auto line = nlohmann::json::parse(Velorin::SummaryLine(runs));
        EXPECT_EQ(line["runs"], c.runs.size());
        EXPECT_DOUBLE_EQ(line["median_score"].get<double>(), c.score);
        EXPECT_DOUBLE_EQ(line["median_time"].get<double>(), c.time);
    }
}

}  // namespace
