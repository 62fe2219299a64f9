// A person's run in a window (SDL's off-screen driver, drawn in software, so its frames last what they
// take) recorded by its keys and taps, then played back headless at the recorded steps and pauses: the
// same end.
#include <gtest/gtest.h>

#include <string>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowReplayTest, APersonsRunInAWindowPlaysBackHeadlessToTheSameEnd) {
    fs::path dir = Testing::TempDir("window_replay");
    // Thrust at the start zone's target, a double tap for forsage, slow motion asked for too early, a look
    // at the map (the run waits meanwhile), then on into whatever stands in the way.
    Testing::WriteAll(dir / "play.txt", "wait 2.5\n"
                                        "tap PlayButton\n"
                                        "tap Thrust   # there once the run is up, however slow the frames\n"
                                        "expect-log \"Core.State: Go\"\n"
                                        "press Space\n"
                                        "wait 0.4\n"
                                        "release Space\n"
                                        "press Space\n"
                                        "press A\n"
                                        "release A\n"
                                        "press M\n"
                                        "release M\n"
                                        "wait 1\n"
                                        "press M\n"
                                        "release M\n"
                                        "wait 10\n"
                                        "release Space\n"
                                        "expect-log \"Core.State: Defeat\"\n");
    Testing::RunOptions window;
    window.environment = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_RENDER_DRIVER", "software"}};
    const fs::path record = dir / "run.jsonl";
    auto played = Testing::RunProgram(VELORIN_BINARY,
                                      {"--data-dir", (dir / "data").string(), "--script", (dir / "play.txt").string(),
                                       "--record", record.string()},
                                      window);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string text = Testing::ReadAll(record);
    EXPECT_NE(text.find("\"version\":2"), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("\"dt\":"), std::string::npos) << "a window's steps are recorded";
    EXPECT_NE(text.find("\"end\""), std::string::npos) << "the run ended in the recording";
    EXPECT_NE(text.find("\"timeStopped\":true,\"paused\":true"), std::string::npos) << "the map's pause is recorded";

    auto replayed = Testing::RunProgram(VELORIN_BINARY, {"--headless", "--replay", record.string()});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("the run ends as recorded"), std::string::npos) << replayed.output;
    fs::remove_all(dir);
}

}  // namespace
