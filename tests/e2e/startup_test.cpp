/*
 * Runs the built game as a separate process and judges it by its exit code and its printed output.
 * The runs that start up properly are read as a sequence of log lines: first the transition that
 * loads the system scenes, then, only after a tap, the one that leads into the core stage. The
 * others check how the program ends: 0 after an interrupt or a request for help, 2 for a bad
 * command line, 1 when no display can be used. Runs that start the game get a data directory of
 * their own, so that no saved state passes between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "run_program.h"

using Testing::RunProgram;
using Testing::TempDir;

namespace {

// Keeps the lines that begin with one of the three tags, in their printed order. rfind with
// position 0 can match only at the start, so a tag in the middle of a line does not count.
std::vector<std::string> DirectorLines(const Testing::ProgramResult& r) {
    std::vector<std::string> out;
    for (auto& line : r.Lines())
        if (line.rfind("[Director] ", 0) == 0 || line.rfind("[Curtain] ", 0) == 0 || line.rfind("[AutoTap] ", 0) == 0)
            out.push_back(line);
    return out;
}

TEST(StartupTest, HeadlessStartUpGoesThroughBothTransitionsWithATap) {
    auto data = TempDir("tap");
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "900", "--autotap", "--data-dir", data.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = DirectorLines(r);
    ASSERT_FALSE(lines.empty()) << r.output;
    EXPECT_EQ(lines.front(), "[Director] Scenes transition. unload: , load: System: True, Core: False, fast: ");
    // The landmarks of the sequence, in order.
    std::vector<std::string> landmarks = {
        "[Director] Scenes transition. unload: , load: System: True, Core: False, fast: ",
        "[Curtain] Opened",
        "[Director] LoadScenes: System: True, Core: False",
        "[Director] (CommonLoadableEvent): InjectDependencies",
        "[Director] Scenes loaded",
        "[Director] SetStage: System: True, Core: False",
        "[Director] Stage set",
        "[Director] Scenes transition completed",
        "[AutoTap] Play",
        "[Director] Scenes transition. unload: , load: , fast: Core: True",
        "[Curtain] Opened",
        "[Director] SetStage: Core: True",
        "[Director] Stage set",
        "[Director] Scenes transition completed",
        "[Curtain] Closed",
    };
    // The landmarks need not be neighbours: each search runs on from the last match and skips the
    // lines between, but never goes back.
    auto at = lines.begin();
    for (auto& landmark : landmarks) {
        at = std::find(at, lines.end(), landmark);
        ASSERT_NE(at, lines.end()) << "missing or out of order: " << landmark << "\n" << r.output;
        // Stepping past the match makes a repeated landmark, such as "[Director] Stage set", need
        // a second line of its own.
        ++at;
    }
    // The walk above would not notice a third transition, so the number is checked separately.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[Director] Scenes transition completed"), 2);
    // These may come in any order. Whole lines are compared, with the closing quote, so "CoreUI"
    // cannot stand in for "Core".
    for (const char* name : {"Balance", "Player", "Popups", "Effects", "Messages", "Planets", "Core", "CoreUI"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("[Director] Prefab instantiated: \"") + name + "\""),
                  lines.end())
            << name;
}

TEST(StartupTest, WithoutATapTheGameWaitsOnTheCurtain) {
    auto data = TempDir("wait");
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "900", "--data-dir", data.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = DirectorLines(r);
    // The first transition completes without help; the second one must not even be announced.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[Director] Scenes transition completed"), 1) << r.output;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[Director] Scenes transition. unload: , load: , fast: Core: True"),
              0);
}

TEST(StartupTest, AnInterruptEndsTheGameCleanly) {
    auto data = TempDir("interrupt");
    Testing::BackgroundProgram game(VELORIN_BINARY, {"--headless", "--data-dir", data.string()});
    // No frame limit is given, so the game runs until it is stopped. Waiting for this line first
    // makes sure that the interrupt meets a game already starting its scenes.
    EXPECT_TRUE(game.WaitForOutput("[Director] Scenes transition. unload: , load: System: True", 120))
        << "it was running when interrupted";
    auto r = game.Stop();
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(StartupTest, CommandLineErrorsAndHelp) {
    auto r = RunProgram(VELORIN_BINARY, {"--frames", "lots"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--frames takes a whole number of frames, not \"lots\""), std::string::npos) << r.output;
    r = RunProgram(VELORIN_BINARY, {"--bogus"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("unknown option \"--bogus\""), std::string::npos);
    // Each size fails in its own way: no numbers, no height, no width, too small, a third number,
    // a negative width, too large.
    for (const char* size : {"big", "960x", "x540", "10x10", "960x540x2", "-960x540", "99999x540"}) {
        r = RunProgram(VELORIN_BINARY, {"--headless", "--window-size", size});
        EXPECT_EQ(r.exitCode, 2) << size;
        EXPECT_NE(r.output.find("--window-size takes WIDTHxHEIGHT in pixels"), std::string::npos) << r.output;
    }
    r = RunProgram(VELORIN_BINARY, {"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--seconds", "--seed", "--autotap", "--root", "--data-dir",
                               "--window-size"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(StartupTest, WithoutADisplayTheGameSaysSoInsteadOfRunningUnseen) {
    auto data = TempDir("no_display");
    Testing::RunOptions options;
    // The driver variable is removed as well, because a value inherited from the machine running
    // the tests could choose a driver that needs no display.
    options.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    auto r = RunProgram(VELORIN_BINARY, {"--frames", "600", "--data-dir", data.string()}, options);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("velorin: no display to open a window on: DISPLAY and WAYLAND_DISPLAY are unset"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("(try --headless)"), std::string::npos);
    EXPECT_EQ(r.output.find("[Curtain]"), std::string::npos) << "it stopped before the game began";

    // A display that cannot be reached is named.
    options.environment = {{"DISPLAY", ":7391"}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    r = RunProgram(VELORIN_BINARY, {"--frames", "600", "--data-dir", data.string()}, options);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("the display \":7391\" cannot be reached"), std::string::npos) << r.output;

    // Drawing off screen on purpose is the user's choice.
    options.environment.push_back({"SDL_VIDEODRIVER", "offscreen"});
    r = RunProgram(VELORIN_BINARY, {"--frames", "30", "--data-dir", data.string()}, options);
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
