// The profile's and the settings' screens played by script in the built game, headless, as a player
// reaches them over a run: what the player changes is in the saved profile and still there after a
// restart, and a pause holds the run until the player resumes it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "scripted_play.h"

namespace {

namespace fs = std::filesystem;
using Testing::LineHolding;
using Testing::Played;
using Testing::PlayScript;

// The start screen, then the run behind the curtain.
const std::string kStartARun =
    "wait 4\n"
    "tap PlayButton\n"
    "wait 3\n"
    "expect-log \"[Curtain] Closed\"\n";

// Taps a point given as screen fractions: a drag that does not move.
std::string TapAt(double x, double y) {
    return "drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x) + " " + std::to_string(y) +
           " 0\n";
}

std::string Backspaces(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "press Backspace\nrelease Backspace\n";
    return keys;
}

TEST(ProfileScriptTest, TheNicknameAvatarLanguageAndControlsSideAPlayerChangesAreSavedAndKeptAfterARestart) {
    fs::path dir = Testing::TempDir("profile_script");
    // A first start makes the player, with a drawn avatar: the script picks another one.
    Played first = PlayScript(dir, "wait 3\nexpect-log \"[Player] New player\"\n");
    ASSERT_EQ(first.result.exitCode, 0) << first.result.output;
    nlohmann::json before = Testing::SavedProfile(dir / "data");
    ASSERT_TRUE(before.contains("playerData")) << before;
    EXPECT_FALSE(before.value("turnControlsOnRight", true));
    const int avatar = before["playerData"].value("a", "") == "1" ? 2 : 1;

    // The avatars are four in a row; the list is dragged to its top, where the first row shows.
    const double cellX[] = {0.228, 0.407};
    Played changed = PlayScript(dir, kStartARun +
        "open Pause                 # holds the run while the player looks round\n"
        "wait 1\n"
        "tap Settings\n"
        "wait 1.5\n"
        "tap Control\n"
        "tap Language\n"
        "wait 1.5\n"
        "tap-text Deutsch\n"
        "wait 1\n"
        "tap Back                   # the languages, back to the settings\n"
        "wait 1.5\n"
        "tap Back                   # the settings, back to the pause\n"
        "wait 1.5\n"
        "open Player                # one's own profile\n"
        "wait 2\n"
        "tap NicknameButton\n"
        "wait 1.5\n"
        "tap Field\n" + Backspaces(20) +
        "type \"Zed Nova\"\n"
        "tap AvatarButton\n"
        "wait 1.5\n"
        "drag 0.5 0.4 0.5 0.65 0.3\n"
        "wait 1\n" + TapAt(cellX[avatar - 1], 0.354) +
        "wait 0.5\n"
        "tap Ok                     # the avatars' choice\n"
        "wait 1.5\n"
        "tap Ok                     # the nickname, with the text typed before the avatars\n"
        "wait 1.5\n"
        "tap Back\n"
        "wait 1\n"
        "tap-text Weiter            # the pause's resume, in German now\n"
        "wait 1\n");
    ASSERT_EQ(changed.result.exitCode, 0) << changed.result.output;
    EXPECT_NE(changed.result.output.find("[Localization] Language \"de\""), std::string::npos) << changed.result.output;
    nlohmann::json saved = Testing::SavedProfile(dir / "data");
    EXPECT_EQ(saved["playerData"]["n"], "Zed Nova") << saved;
    EXPECT_EQ(saved["playerData"]["a"], std::to_string(avatar));
    EXPECT_EQ(saved["playerData"]["lang"], "de");
    EXPECT_EQ(saved["turnControlsOnRight"], true);
    EXPECT_EQ(saved["nicknameChangingDecided"], true);
    EXPECT_EQ(saved["playerData"]["rg"], before["playerData"]["rg"]) << "the same player";

    // Started again on the same folder: German from the start, the settings show it, nothing reset.
    Played again = PlayScript(dir, kStartARun +
        "expect-log \"[Player] Restored \\\"Zed Nova\\\"\"\n"
        "open Settings\n"
        "wait 1.5\n"
        "tap-text Deutsch           # the language button shows the language in force\n"
        "wait 1.5\n"
        "tap-text English\n"
        "wait 1\n");
    ASSERT_EQ(again.result.exitCode, 0) << again.result.output;
    auto lines = again.Lines();
    EXPECT_LT(LineHolding(lines, "[Localization] Language \"de\""), LineHolding(lines, "[Script] line 2:"))
        << "German from the start screen on: " << again.result.output;
    EXPECT_EQ(again.result.output.find("[Player] New player"), std::string::npos);
    nlohmann::json kept = Testing::SavedProfile(dir / "data");
    EXPECT_EQ(kept["playerData"]["n"], "Zed Nova");
    EXPECT_EQ(kept["playerData"]["a"], std::to_string(avatar));
    EXPECT_EQ(kept["playerData"]["lang"], "en") << "the second visit chose English";
    EXPECT_EQ(kept["turnControlsOnRight"], true);
    fs::remove_all(dir);
}

TEST(ProfileScriptTest, APausedRunStandsStillUntilThePlayerResumesItByButtonOrBackKey) {
    // Thrusting at the map's target, the rocket is lost a few seconds into the run; paused, it is not lost
    // before the resume.
    struct Case {
        const char* name;
        const char* resume;
    } cases[] = {{"button", "tap Resume\n"}, {"back key", "press Escape\nrelease Escape\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = Testing::TempDir("profile_script_pause");
        Played p = PlayScript(dir, "wait 4\n"
            "tap PlayButton\n"
            "wait 1\n"
            "expect-log \"Core.State: Go\"\n"
            "press Space\n"
            "wait 2\n"
            "expect-log \"[Curtain] Closed\"\n"
            "open Pause\n"
            "wait 15\n" + std::string(c.resume) +
            "wait 15\n"
            "expect-log \"Core.State: Defeat\"\n");
        ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
        auto lines = p.Lines();
        size_t resumed = LineHolding(lines, "[Script] line 10:");
        ASSERT_LT(resumed, lines.size()) << p.result.output;
        EXPECT_LT(LineHolding(lines, "Core.State: Go"), LineHolding(lines, "[Script] line 8: open"));
        EXPECT_GT(LineHolding(lines, "Core.State: Defeat"), resumed) << p.result.output;
        fs::remove_all(dir);
    }
}

}  // namespace
