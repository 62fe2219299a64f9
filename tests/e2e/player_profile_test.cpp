// The player's profile file: made for a new player on the first start, restored on the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "run_program.h"
#include "scripted_play.h"

namespace {

using Json = nlohmann::json;

// Starts the built program twice on one data folder and checks the profile saved there after each
// start. The first start must create a player whose fields pass the format and range checks. The
// second must report restoring that player, with nickname, avatar and "rg" unchanged.
TEST(PlayerProfileTest, TheFirstStartMakesANewPlayerAndTheNextRestoresIt) {
    auto data = Testing::TempDir("player_profile");
    Testing::RunOptions options;
    // LC_ALL and LC_MESSAGES outrank LANG, so both are removed; otherwise the machine's own locale
    // could decide the region instead of de_DE.
    options.environment = {{"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", "de_DE.UTF-8"}};
    const std::vector<std::string> args = {"--headless", "--frames", "900", "--autotap", "--data-dir", data.string()};
    auto first = Testing::RunProgram(VELORIN_BINARY, args, options);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(std::filesystem::is_regular_file(data / "Player_Main")) << first.output;

    Json player = Testing::SavedProfile(data)["playerData"];
    const std::string nickname = player.value("n", "");
    // A missing avatar reads as 0, which then fails the lower bound of 1.
    int avatar = std::stoi(player.value("a", "0"));
    EXPECT_GE(avatar, 1);
    EXPECT_LE(avatar, 20);
    EXPECT_TRUE(std::regex_match(nickname, std::regex("[A-Za-z]+[1-9]{3}"))) << nickname;
    // Each id is one character: hex 15 is 21, hex 16 is 22 and hex 19 is 25.
    EXPECT_EQ(player["b"], std::string("\x01\x15\x16\x19")) << "offers 1, 21, 22 and 25 owned";
    EXPECT_EQ(player["e"], std::string("\x01\x15")) << "trail 1 and skin 21 worn";
    EXPECT_EQ(player["co"], "DE") << "the device's region";
    EXPECT_EQ(player["cmpt"], true);
    EXPECT_NE(first.output.find("[Player] New player \"" + nickname + "\""), std::string::npos) << first.output;

    auto second = Testing::RunProgram(VELORIN_BINARY, args, options);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("[Player] Restored \"" + nickname + "\""), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("[Player] New player"), std::string::npos);
    Json again = Testing::SavedProfile(data)["playerData"];
    EXPECT_EQ(again["n"], nickname);
    EXPECT_EQ(again["a"], player["a"]);
    EXPECT_EQ(again["rg"], player["rg"]);
    std::filesystem::remove_all(data);
}

}  // namespace
