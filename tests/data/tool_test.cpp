// velorin-tool, driven as its operators run it.
#include <gtest/gtest.h>

#include "data_support.h"
#include "run_program.h"

namespace {

using Testing::RunProgram;

Testing::ProgramResult Tool(std::vector<std::string> args, const std::optional<std::string>& input = std::nullopt) {
    args.insert(args.begin(), {"--root", VELORIN_SOURCE_DIR});
    return RunProgram(VELORIN_TOOL, args, input);
}

TEST(ToolTest, EncipherAndDecipherAreInverse) {
    const std::string text = "{\"n\":\"Zo\xC3\xAB\",\"b\":\"\\u0001\"}";
    auto sealed = Tool({"encipher"}, text);
    ASSERT_EQ(sealed.exitCode, 0) << sealed.output;
    auto plain = Tool({"decipher"}, sealed.output);
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(plain.output, text);
    auto ascii = Tool({"encipher", "--ascii"}, text);
    EXPECT_EQ(Tool({"decipher"}, ascii.output).output, "{\"n\":\"Zo?\",\"b\":\"\\u0001\"}");
}

TEST(ToolTest, DecipherRefusesWhatIsNotEnciphered) {
    auto r = Tool({"decipher"}, "hello there");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "velorin-tool: the input is not Base64 text enciphered with this build's key\n");
}

TEST(ToolTest, LevelsOfTheShippedAndOfAGivenBalance) {
    auto shipped = Tool({"levels"});
    ASSERT_EQ(shipped.exitCode, 0) << shipped.output;
    auto lines = shipped.Lines();
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[0], "1 - 0");
    EXPECT_EQ(lines[1], "2 - 100");

    Testing::TempDataDir dir("tool_levels");
    Testing::WriteAll(dir.path() / "b.json", R"({"lvlUp": {"d": 100, "c": 1.5, "r": 3}})");
    auto given = Tool({"levels", (dir.path() / "b.json").string()});
    ASSERT_EQ(given.exitCode, 0) << given.output;
    EXPECT_EQ(given.Lines()[3], "4 - 470");
    EXPECT_EQ(given.Lines()[49].rfind("50 - ", 0), 0u);
    EXPECT_GT(std::stoll(given.Lines()[49].substr(5)), 2147483647LL) << "sound past 32 bits";

    struct Case {
        const char* text;
        const char* message;
    } bad[] = {
        {R"({"lvlUp": {"d": "x"}})", "is not a balance tree: \"lvlUp.d\" is not a 32-bit whole number"},
        {R"({"lifes": {}})", "has no \"lvlUp\""},
        {"garbage", "is neither JSON nor enciphered with this build's key"},
    };
    for (const Case& c : bad) {
        Testing::WriteAll(dir.path() / "bad.json", c.text);
        auto r = Tool({"levels", (dir.path() / "bad.json").string()});
        EXPECT_EQ(r.exitCode, 1) << c.text;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    auto missing = Tool({"levels", (dir.path() / "none.json").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos);
}

TEST(ToolTest, ProfilePrettyPrintsThePlayersFile) {
    Testing::TempDataDir dir("tool_profile");
    const std::string profile = R"({"musicOn":false,"playerData":{"n":"Nova","b":"\u0001\u0015"}})";
    auto sealed = Tool({"encipher"}, profile);
    Testing::WriteAll(dir.path() / "Player_Main", sealed.output);
    auto own = Tool({"--data-dir", dir.path().string(), "profile"});
    ASSERT_EQ(own.exitCode, 0) << own.output;
    EXPECT_NE(own.output.find("\n  \"musicOn\": false"), std::string::npos) << own.output;
    EXPECT_NE(own.output.find("\"b\": \"\\u0001\\u0015\""), std::string::npos) << own.output;

    Testing::WriteAll(dir.path() / "other", R"({"musicOn": 3})");
    auto bad = Tool({"profile", (dir.path() / "other").string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("is not a profile: \"musicOn\" is not true or false"), std::string::npos) << bad.output;
}

TEST(ToolTest, BadCommandLinesAndSettingsAreReported) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"encipher", "--base64"}, 2, "unexpected arguments for encipher"},
        {{"decipher", "extra"}, 2, "unexpected arguments for decipher"},
        {{"--verbose", "levels"}, 2, "unknown option \"--verbose\""},
        {{}, 2, "no command"},
    };
    for (const Case& c : cases) {
        auto r = RunProgram(VELORIN_TOOL, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    Testing::TempDataDir root("tool_root");
    std::filesystem::create_directories(root.path() / "config");
    Testing::WriteAll(root.path() / "config" / "build.json", R"({"crypto": {"key": "short", "iv": "x"}})");
    auto r = RunProgram(VELORIN_TOOL, {"--root", root.path().string(), "levels"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("the build settings are unusable: the crypto key must be 32 ASCII characters"),
              std::string::npos)
        << r.output;
}

}  // namespace
