// The profile's screens driven by taps in the built game, headless: what a player changes is still there
// when the program starts again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

// Plays semicolon-separated steps in the program's profile scene and judges the result by what it
// prints. RunProfile hands the steps over in an environment variable and limits the run by a frame
// count; the data folder decides whether two runs share a profile. Errors filters the showcase's
// complaints out of that output. The first test changes settings in one run and looks for the same
// values in a second run on the same folder, while the other feeds in steps that cannot be carried
// out.
Testing::ProgramResult RunProfile(const fs::path& data, const std::string& steps, int frames,
                                  const std::string& screenshot = "") {
    Testing::RunOptions options;
    options.environment.push_back({"VELORIN_PROFILE_STEPS", steps});
    std::vector<std::string> args = {"--headless", "--autotap", "--scene",    "profile",
                                     "--frames",   std::to_string(frames), "--data-dir", data.string()};
    if (!screenshot.empty()) {
        args.push_back("--screenshot");
        args.push_back(screenshot);
    }
    return Testing::RunProgram(VELORIN_BINARY, args, options);
}

// Keeps the tagged lines that hold one of three complaint fragments, so an empty result means no
// such complaint was printed. The match is case-sensitive, and "No " needs its trailing space.
std::string Errors(const Testing::ProgramResult& r) {
    std::string errors;
    for (const std::string& line : r.Lines())
        if (line.find("[ProfileShowcase]") != std::string::npos &&
            (line.find("Nothing to tap") != std::string::npos || line.find("Unknown step") != std::string::npos ||
             line.find("No ") != std::string::npos))
            errors += line + "\n";
    return errors;
}

TEST(ProfileSceneTest, TheNicknameAvatarLanguageAndControlsSideChangedByTapsAreKeptAfterARestart) {
    fs::path dir = Testing::TempDir("profile_scene");
    // List items are addressed by "#" and an index: Content#6 is the tap behind the expected
    // avatar=7, and Content#1 the one behind language=de.
    const std::string change =
        "open Settings; tap Settings/Form/Control; tap Settings/Form/Language; tap Languages/Form/List/Content#1;"
        "tap Languages/Form/Back; tap Settings/Form/Back; tap Pause/Form/Resume; wait 1;"
        "open Nickname; tap Nickname/Form/Field; erase; type Zed Nova; tap Nickname/Form/PlayerView/AvatarButton;"
        "tap Avatars/Form/List/Content#6; tap Avatars/Form/Ok; tap Nickname/Form/Ok; wait 1; log; quit";
    Testing::ProgramResult first = RunProfile(dir / "data", change, 6000);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(Errors(first), "") << first.output;
    // The country is the device's: not part of what is looked for.
    const std::string changed[] = {"[ProfileShowcase] nickname=\"Zed Nova\" avatar=7 country=",
                                   " language=de controls=right stick=on"};
    for (const std::string& part : changed) EXPECT_NE(first.output.find(part), std::string::npos) << first.output;

    // These steps change nothing, so the values logged here can only come from the folder the
    // first run left behind.
    Testing::ProgramResult second = RunProfile(dir / "data", "log; open Settings; wait 1; quit", 3000);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    for (const std::string& part : changed) EXPECT_NE(second.output.find(part), std::string::npos) << "kept: " << second.output;
    EXPECT_NE(second.output.find("[Localization] Language \"de\""), std::string::npos) << "German from the start";
    EXPECT_NE(second.output.find("[Player] Restored \"Zed Nova\""), std::string::npos);
    fs::remove_all(dir);
}

TEST(ProfileSceneTest, AStepItDoesNotKnowIsSaidAndSkipped) {
    fs::path dir = Testing::TempDir("profile_scene_bad");
    // Both bad steps come before "log", so the nickname line shows that the script carried on past
    // them.
    Testing::ProgramResult r = RunProfile(dir / "data", "dance; tap Nowhere/Form; log; quit", 3000);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[ProfileShowcase] Unknown step \"dance\": it is skipped"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[ProfileShowcase] Nothing to tap at \"Nowhere/Form\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[ProfileShowcase] nickname="), std::string::npos) << "the steps after it ran";
    fs::remove_all(dir);
}

}  // namespace
