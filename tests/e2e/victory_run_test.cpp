// The built game played by a script to the end of a run and on: the result popup comes out, its continue
// button starts the next run behind the curtain, and the run is in the saved profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "run_program.h"
#include "scripted_play.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Testing::LineHolding;

// The script played on the result popup's scene (a made-up run of 180 plasma after a total of 2300).
Testing::Played PlayOnTheScene(const std::string& name, const std::string& script) {
    // The caller owns the directory that comes back in the result and removes it at the end of the
    // test. A failed ASSERT returns before that, which leaves the files in place.
    return Testing::PlayScript(Testing::TempDir(name), script, {"--headless", "--scene", "victory"});
}

TEST(VictoryRunTest, ARunThatEndsShowsItsResultAndTheContinueButtonStartsTheNextRun) {
    Testing::Played played =
        Testing::PlayScript(Testing::TempDir("victory_run"),
                            "tap-text Play\n"
                            "wait 1\n"
                            "expect-log \"Core.State: Go\"\n"
                            "press Space                     # thrust at the map's target: a short run\n"
                            "wait 6\n"
                            "expect-log \"Core.State: Defeat\"\n"
                            "release Space\n"
                            "expect-log \"[VictoryPopup]\"\n"
                            "tap Continue                    # there once every bubble is out\n"
                            "wait 3\n");
    const fs::path& dir = played.dir;
    const Testing::ProgramResult& run = played.result;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = run.Lines();
    // Each search starts at the line found by the one before, so the finds are in order as well as
    // present. An index equal to lines.size() means not found, and a search starting there has
    // nothing left to read.
    const size_t defeat = LineHolding(lines, "Core.State: Defeat");
    const size_t shown = LineHolding(lines, "[VictoryPopup]", defeat);
    // The 9 is the place of "tap Continue" in the script above, so adding or removing a line
    // before it changes this text.
    const size_t tapped = LineHolding(lines, "[Script] line 9: tapped at", shown);
    // The first run logged the same state, so the search has to begin at the tap to find the
    // second.
    const size_t next = LineHolding(lines, "Core.State: Go", tapped);
    ASSERT_LT(shown, lines.size()) << run.output;
    ASSERT_LT(tapped, lines.size()) << run.output;
    EXPECT_LT(next, lines.size()) << "the next run starts after the tap\n" << run.output;
    EXPECT_LT(LineHolding(lines, "[Curtain] Closed", next), lines.size()) << "and the curtain goes again";

    // "[VictoryPopup] 12 plasma in 1.5 s after a total of 0: 0 gems"
    std::smatch m;
    // For the sample line above the groups hold "12" and "1.5". The total of 0 is part of the
    // pattern because the profile is new and this is its first run.
    ASSERT_TRUE(std::regex_search(lines[shown], m,
                                  std::regex(R"(\] (\d+) plasma in ([0-9.]+) s after a total of 0)")))
        << lines[shown];
    const int score = std::stoi(m[1]);
    const double time = std::stod(m[2]);

    const Json saved = Testing::SavedProfile(dir / "data");
    // Calling value() on JSON that is not an object throws, so a missing profile becomes a null
    // record and fails the ASSERT with a readable dump. The -1 defaults below make an absent key
    // fail too, as a score cannot be negative.
    Json record = saved.is_object() ? saved.value("playerData", Json()) : Json();
    ASSERT_TRUE(record.is_object()) << saved.dump();
    // At least, not exactly: by the time the game ends a second run has started.
    EXPECT_GE(record.value("ts", -1), score) << "the run is in the total";
    // On a record without "cm" the brackets insert a null, for which contains() is false, so the
    // check fails without throwing. This is why record is not const.
    ASSERT_TRUE(record["cm"].contains("m1")) << saved.dump();
    EXPECT_EQ(record["cm"]["m1"].value("s", -1), score) << "the first run is the best";
    EXPECT_NEAR(record["cm"]["m1"].value("t", -1.0), time, 0.01);
    fs::remove_all(dir);
}

TEST(VictoryRunTest, TheSceneShowsAMadeUpResultWithTheRatingsAnsweredAndKeepsIt) {
    fs::path dir = Testing::TempDir("victory_scene");
    Testing::ProgramResult run = Testing::RunProgram(
        VELORIN_BINARY, {"--headless", "--scene", "victory", "--seconds", "12", "--data-dir",
                         (dir / "data").string(), "--screenshot", (dir / "victory.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = run.Lines();
    const size_t shown =
        LineHolding(lines, "[VictoryPopup] 180 plasma in 83.4 s after a total of 2300: 2 gems");
    EXPECT_LT(LineHolding(lines, "[VictoryShowcase] Made-up rivals answer", shown), lines.size())
        << run.output;
    // Searched from the popup's line, like the rivals' answer, so the two may come in either
    // order.
    EXPECT_LT(LineHolding(lines, "[VictoryPopup] 2 gems added", shown), lines.size()) << run.output;
    for (const char* missing : {"No sprite", "No such state", "No such family", "No text for the term"})
        EXPECT_EQ(run.output.find(missing), std::string::npos) << missing << "\n" << run.output;
    EXPECT_TRUE(fs::is_regular_file(dir / "victory.png"));

    const Json saved = Testing::SavedProfile(dir / "data");
    Json record = saved.is_object() ? saved.value("playerData", Json()) : Json();
    ASSERT_TRUE(record.is_object()) << saved.dump();
    // 2480, the made-up total with the run added once.
    EXPECT_EQ(record.value("ts", -1), 2300 + 180);
    EXPECT_EQ(record.value("g", -1), 2);
    fs::remove_all(dir);
}

// The result's gems button shows a rewarded advert watched to its end, which pays the run's gems again.
TEST(VictoryRunTest, AnAdvertWatchedFromTheResultDoublesItsGemsOnce) {
    Testing::Played played =
        PlayOnTheScene("victory_gems",
                       "wait 10                          # the made-up result, its 2 gems paid\n"
                       "tap MoreGems\n"
                       "wait 16                          # the advert plays to its end\n"
                       "tap Close\n"
                       "wait 4\n");
    const fs::path& dir = played.dir;
    const Testing::ProgramResult& run = played.result;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = run.Lines();
    // The order matters here: the run's own gems come first, then the advert's reward, and only
    // then the payment being checked.
    const size_t added = LineHolding(lines, "[VictoryPopup] 2 gems added");
    const size_t rewarded = LineHolding(lines, "[Advertiser] Rewarded_OnAdRewarded", added);
    const size_t paid = LineHolding(lines, "[Analytics] earn_virtual_currency value=2", rewarded);
    ASSERT_LT(paid, lines.size()) << run.output;
    // The amount is left out of this search, so a second payment of any size after the first would
    // be found.
    EXPECT_EQ(LineHolding(lines, "[Analytics] earn_virtual_currency", paid + 1), lines.size())
        << "paid once\n"
        << run.output;

    const Json saved = Testing::SavedProfile(dir / "data");
    Json record = saved.is_object() ? saved.value("playerData", Json()) : Json();
    ASSERT_TRUE(record.is_object()) << saved.dump();
    EXPECT_EQ(record.value("g", -1), 4) << "the run's 2 gems and 2 more for the advert";
    fs::remove_all(dir);
}

TEST(VictoryRunTest, OnTheLastLifeTheRestartShowsTheAdvertBehindTheCurtainAndThenRefillsTheLives) {
    // The scene's player stands past the balance's adsStart: each restart with an advert ready spends a life.
    Testing::Played played =
        PlayOnTheScene("victory_advert",
                       "wait 10\n"
                       "tap Continue\n"
                       "wait 1\n"
                       "tap Continue\n"
                       "wait 1\n"
                       "tap Continue\n"
                       "wait 1\n"
                       "tap Continue\n"
                       "wait 1\n"
                       "expect-log \"Between runs: 2 lives before, 1 now; no advert\"\n"
                       "wait 3                           # the next run ends (the tap waits for its popup)\n"
                       "tap Continue\n"
                       "wait 7                           # the advert can be closed after 5 s\n"
                       "tap Close\n"
                       "wait 4\n");
    const fs::path& dir = played.dir;
    const Testing::ProgramResult& run = played.result;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = run.Lines();
    // Four restarts bring the player to the logged "2 lives before, 1 now"; the fifth tap on
    // Continue, made when the next run has ended, spends the last life and must choose the advert.
    const size_t decided = LineHolding(lines, "[Core] Between runs: 1 lives before, 0 now; an advert first");
    const size_t opened = LineHolding(lines, "[Advertiser] Interstitial_OnAdOpening", decided);
    const size_t closed = LineHolding(lines, "[Advertiser] Interstitial_OnAdClosed", opened);
    const size_t next = LineHolding(lines, "Core.State: Go", closed);
    const size_t refilled = LineHolding(lines, "[Core] The lives are refilled after the advert", next);
    // Checking the last index is enough, because a miss anywhere earlier leaves the later searches
    // nothing to find.
    ASSERT_LT(refilled, lines.size()) << run.output;
    // next was searched from the advert's closing, this one from the decision. Had a run started
    // while the advert was still open, this search would stop at an earlier line and the two would
    // differ.
    EXPECT_EQ(LineHolding(lines, "Core.State: Go", decided), next) << "the next run waits for the advert";
    fs::remove_all(dir);
}

}  // namespace
