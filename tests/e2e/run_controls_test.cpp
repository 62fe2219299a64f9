// The built game's run played by a script through its in-game screen, headless: taps on the controls,
// held keys, the stick switched off in the settings, the map mode; the log tells what reached the run.
#include <gtest/gtest.h>

#include <string>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

TEST(RunControlsTest, APlayerThrustsTurnsAndLooksAtTheMapByTapsAndKeys) {
    fs::path dir = Testing::TempDir("run_controls");
    Testing::WriteAll(dir / "play.txt", std::string("wait 2.5\n"
                                                    "tap PlayButton\n"
                                                    "wait 2\n"
                                                    "expect-log \"Core.State: Go\"\n"
                                                    "# the turn buttons instead of the stick, through the pause's settings\n"
                                                    "open Settings\n"
                                                    "wait 0.5\n"
                                                    "tap Stick\n"
                                                    "tap Back\n"
                                                    "tap-text Resume\n"
                                                    "wait 1\n"
                                                    "press Space\n"
                                                    "wait 0.2\n"
                                                    "tap TurnLeft\n"
                                                    "press Left\n"
                                                    "wait 0.2\n"
                                                    "release Left\n"
                                                    "release Space\n"
                                                    "tap Thrust\n"
                                                    "tap Map\n"
                                                    "press M\n"
                                                    "release M\n"
                                                    "wait 0.2\n"));
    auto r = Testing::RunProgram(VELORIN_BINARY, {"--headless", "--data-dir", (dir / "data").string(), "--script",
                                                  (dir / "play.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Each line once, in the order the script made them.
    const char* const expected[] = {
        "[CoreUI] Thrust pressed",    "[CoreUI] TurnLeft pressed",  "[CoreUI] TurnLeft released",
        // The left arrow is the left-hand layout's "TurnRight" (the panels are mirrored for a new player).
        "[CoreUI] TurnRight pressed", "[CoreUI] TurnRight released", "[CoreUI] Thrust released",
        "[CoreUI] Thrust pressed",    "[CoreUI] Thrust released",    "[Analytics] OpenMap"};
    size_t at = 0;
    for (const char* line : expected) {
        size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << r.output;
        at = found + 1;
    }
    EXPECT_EQ(r.output.find("[Analytics] OpenMap", at), std::string::npos) << "M left the map; it did not open it again";
    EXPECT_NE(r.output.find("play.txt\" done"), std::string::npos) << "the script ran to its end";
    fs::remove_all(dir);
}

}  // namespace
