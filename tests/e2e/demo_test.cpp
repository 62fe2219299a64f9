// The demo: the autopilot plays the whole game headless through its real screens, ten runs one after
// another, each result popup continued by a tap, and every run's result in the saved profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <numeric>
#include <regex>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kRuns = 10;
constexpr const char* kSeed = "27";
constexpr const char* kSkill = "0.1";
constexpr const char* kSeconds = "800";

TEST(DemoTest, TheAutopilotPlaysTenRunsThroughTheResultPopupsAndEveryResultReachesTheProfile) {
    fs::path dir = Testing::TempDir("demo");
    // A clumsy pilot's runs are short ones, so that the sanitized build plays ten of them in time too.
    Testing::ProgramResult run = Testing::RunProgram(
        VELORIN_BINARY, {"--headless", "--autopilot", "--skill", kSkill, "--seed", kSeed, "--seconds", kSeconds,
                         "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // "[VictoryPopup] 12 plasma in 1.5 s after a total of 0: 0 gems"
    const std::regex shown(R"(\[VictoryPopup\] (\d+) plasma in [0-9.]+ s after a total of (\d+))");
    std::vector<int64_t> scores;
    int defeats = 0, continued = 0, resumed = 0;
    bool popupOut = false, tapped = false;
    for (const std::string& line : run.Lines()) {
        std::smatch m;
        if (line.find("Core.State: Defeat") != std::string::npos) {
            ++defeats;
        } else if (std::regex_search(line, m, shown)) {
            const int64_t before = std::accumulate(scores.begin(), scores.end(), int64_t{0});
            EXPECT_EQ(std::stoll(m[2]), before) << "each result adds to the total of those before it: " << line;
            scores.push_back(std::stoll(m[1]));
            popupOut = true;
        } else if (line.find("[Demo] tap \"Continue\" on \"Victory\"") != std::string::npos && popupOut) {
            ++continued;
            popupOut = false;
            tapped = true;
        } else if (line.find("Core.State: Go") != std::string::npos && tapped) {
            ++resumed;
            tapped = false;
        }
    }
    ASSERT_GE(defeats, kRuns) << run.output;
    ASSERT_EQ(scores.size(), static_cast<size_t>(defeats)) << "each defeat shows its result\n" << run.output;
    // The time may end while the last popup is out; every one before it was continued into a new run.
    EXPECT_GE(continued, defeats - 1) << "every result popup is continued\n" << run.output;
    EXPECT_GE(resumed, defeats - 1) << "a new run after each continue\n" << run.output;

    Testing::ProgramResult profile = Testing::RunProgram(VELORIN_TOOL, {"--data-dir", (dir / "data").string(), "profile"});
    ASSERT_EQ(profile.exitCode, 0) << profile.output;
    Json record = Json::parse(profile.output, nullptr, false)["playerData"];
    ASSERT_TRUE(record.is_object()) << profile.output;
    EXPECT_EQ(record.value("ts", int64_t{-1}), std::accumulate(scores.begin(), scores.end(), int64_t{0}))
        << profile.output;
    int64_t best = 0;
    for (const auto& [mission, result] : record["cm"].items()) best = std::max(best, result.value("s", int64_t{0}));
    EXPECT_EQ(best, *std::max_element(scores.begin(), scores.end())) << profile.output;
    fs::remove_all(dir);
}

}  // namespace
