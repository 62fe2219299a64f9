// velorin-tool, driven as its operators run it.
#include <gtest/gtest.h>

#include <random>

#include "data_support.h"
#include "run_program.h"

namespace {

using Testing::RunProgram;

Testing::ProgramResult Tool(std::vector<std::string> args, const std::optional<std::string>& input = std::nullopt) {
    // The options go in front of the command, so a test that passes its own --root in args places
    // it after this one.
    args.insert(args.begin(), {"--root", VELORIN_SOURCE_DIR});
    return RunProgram(VELORIN_TOOL, args, input);
}

TEST(ToolTest, DecipherGivesBackExactlyTheBytesThatWereEnciphered) {
    // The fixed seed makes the random inputs the same in each run, so a failure can be repeated.
    std::mt19937 random(11);
    auto randomBytes = [&](size_t n) {
        std::string bytes(n, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        return bytes;
    };
    // The length 11 keeps the zero bytes inside the literal: 3 + 1 + 5 + 1 characters and the
    // literal's own terminator. The first entry must stay first, since the ASCII check below uses
    // inputs[0].
    const std::string inputs[] = {
        "{\"n\":\"Zo\xC3\xAB\",\"b\":\"\\u0001\"}",
        "plain text, not JSON: na\xC3\xAFve caf\xC3\xA9",
        std::string("nul\0bytes\0", 11),
        "Ren\xE9 \xFF\xFE invalid UTF-8",
        "",
        randomBytes(1),
        randomBytes(333),
        randomBytes(4096),
    };
    for (const std::string& input : inputs) {
        auto sealed = Tool({"encipher"}, input);
        // Stops here on a failure, because deciphering an error message would only add a
        // misleading second one.
        ASSERT_EQ(sealed.exitCode, 0) << sealed.output;
        auto plain = Tool({"decipher"}, sealed.output);
        EXPECT_EQ(plain.exitCode, 0);
        EXPECT_EQ(plain.output, input) << "a round trip of " << input.size() << " bytes";
    }
    // The ASCII form of older builds reads through the same decipher.
    auto ascii = Tool({"encipher", "--ascii"}, inputs[0]);
    EXPECT_EQ(Tool({"decipher"}, ascii.output).output, "{\"n\":\"Zo?\",\"b\":\"\\u0001\"}");
}

TEST(ToolTest, DecipherRefusesWhatIsNotEnciphered) {
    auto r = Tool({"decipher"}, "hello there");
    EXPECT_EQ(r.exitCode, 1);
    // The whole output is compared, newline included, so a partly deciphered text printed before
    // the message would fail too.
    EXPECT_EQ(r.output, "velorin-tool: the input is not Base64 text enciphered with this build's key\n");
}

TEST(ToolTest, LevelsOfTheShippedAndOfAGivenBalance) {
    auto shipped = Tool({"levels"});
    ASSERT_EQ(shipped.exitCode, 0) << shipped.output;
    auto lines = shipped.Lines();
    // The indexing below needs this size; entry i belongs to level i + 1.
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[0], "1 - 0");
    EXPECT_EQ(lines[1], "2 - 100");

    Testing::TempDataDir dir("tool_levels");
    Testing::WriteAll(dir.path() / "b.json", R"({"lvlUp": {"d": 100, "c": 1.5, "r": 3}})");
    auto given = Tool({"levels", (dir.path() / "b.json").string()});
    ASSERT_EQ(given.exitCode, 0) << given.output;
    EXPECT_EQ(given.Lines()[3], "4 - 470");
    // Finding the prefix at position 0 makes sure that the five characters skipped by substr(5)
    // below are the label, leaving stoll the number alone.
    EXPECT_EQ(given.Lines()[49].rfind("50 - ", 0), 0u);
    EXPECT_GT(std::stoll(given.Lines()[49].substr(5)), 2147483647LL) << "sound past 32 bits";

    // The cases fail at different stages: a wrong type inside a tree, a tree without the needed
    // part, text that is neither form, and a number beyond the range of a double. In the last one
    // 1e400 fills columns 27 to 31, and the parser reports the last of them.
    struct Case {
        const char* text;
        const char* message;
    } bad[] = {
        {R"({"lvlUp": {"d": "x"}})", "is not a balance tree: \"lvlUp.d\" is not a 32-bit whole number"},
        {R"({"lifes": {}})", "has no \"lvlUp\""},
        {"garbage", "it is neither JSON nor enciphered with this build's key"},
        {R"({"lvlUp": {"d": 100, "c": 1e400}})", "it is not JSON: number overflow parsing '1e400' at line 1, column 31"},
    };
    for (const Case& c : bad) {
        Testing::WriteAll(dir.path() / "bad.json", c.text);
        auto r = Tool({"levels", (dir.path() / "bad.json").string()});
        EXPECT_EQ(r.exitCode, 1) << c.text;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

// Every file the tool is given either reads or gets one clear line and exit code 1: never an abort, never
// a read of something far larger than its kind.
TEST(ToolTest, FilesThatCannotBeReadAreReportedNotFatal) {
    Testing::TempDataDir dir("tool_files");
    // Makes a file that has the given size but no content written, so the size limits can be
    // tested without filling the disk. It returns the path as the string the tool gets and the
    // message quotes.
    auto sparse = [&](const char* name, uintmax_t size) {
        Testing::WriteAll(dir.path() / name, "");
        std::filesystem::resize_file(dir.path() / name, size);  // costs no disk
        return (dir.path() / name).string();
    };
    std::string huge = sparse("huge", uintmax_t(1) << 33);
    // One byte over the limit of 1048576, so a limit that is off by one shows up.
    std::string bigProfile = sparse("Player_Big", (1 << 20) + 1);
    // Every bracket takes one column, so the 65th, the first beyond 64 levels, is at column 65.
    // Both files stay below the profile size limit (200000 and 1000000 bytes), so it is the
    // nesting check that must stop them, whether or not the brackets are closed.
    Testing::WriteAll(dir.path() / "deep", std::string(100000, '[') + std::string(100000, ']'));
    Testing::WriteAll(dir.path() / "deeper", std::string(1000000, '['));
    // Folders stand where the tool looks for files it finds by itself, the profile in the data
    // directory and the settings under the root, so those paths are tested as well as the ones
    // named on the command line.
    std::filesystem::create_directories(dir.path() / "folder_data" / "Player_Main");
    std::filesystem::create_directories(dir.path() / "folder_root" / "config" / "build.json");
    const std::string folder = dir.path().string(), none = (dir.path() / "none").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"levels", folder}, "cannot read \"" + folder + "\": it is a folder"},
        {{"profile", folder}, "cannot read \"" + folder + "\": it is a folder"},
        {{"profile", "/proc/self/mem"}, "cannot read \"/proc/self/mem\": it cannot be read: Input/output error"},
        {{"levels", "/dev/zero"}, "cannot read \"/dev/zero\": it is not a regular file"},
        {{"levels", none}, "cannot read \"" + none + "\": there is no such file"},
        {{"levels", huge}, "cannot read \"" + huge + "\": it is larger than 4194304 bytes"},
        {{"profile", bigProfile}, "cannot read \"" + bigProfile + "\": it is larger than 1048576 bytes"},
        {{"profile", (dir.path() / "deep").string()}, "it is not JSON: nested deeper than 64 levels at line 1, column 65"},
        {{"profile", (dir.path() / "deeper").string()}, "it is not JSON: nested deeper than 64 levels at line 1, column 65"},
        {{"--data-dir", (dir.path() / "folder_data").string(), "profile"}, "/Player_Main\": it is a folder"},
        {{"--root", (dir.path() / "folder_root").string(), "decipher"}, "/config/build.json\": it is a folder"},
    };
    for (const Case& c : cases) {
        auto r = Tool(c.args, "");  // a later --root wins over the one Tool gives
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // Exactly one line: a second message, or a stack trace after the first, would fail.
        EXPECT_EQ(r.Lines().size(), 1u) << r.output;
    }
}

TEST(ToolTest, ProfilePrettyPrintsThePlayersFile) {
    Testing::TempDataDir dir("tool_profile");
    const std::string profile = R"({"musicOn":false,"playerData":{"n":"Nova","b":"\u0001\u0015"}})";
    auto sealed = Tool({"encipher"}, profile);
    Testing::WriteAll(dir.path() / "Player_Main", sealed.output);
    // No path follows the command, so the tool has to find Player_Main in the data directory.
    auto own = Tool({"--data-dir", dir.path().string(), "profile"});
    ASSERT_EQ(own.exitCode, 0) << own.output;
    EXPECT_NE(own.output.find("\n  \"musicOn\": false"), std::string::npos) << own.output;
    EXPECT_NE(own.output.find("\"b\": \"\\u0001\\u0015\""), std::string::npos) << own.output;

    // This file is plain JSON, so it passes the reading stage and must fail on the type of the
    // field.
    Testing::WriteAll(dir.path() / "other", R"({"musicOn": 3})");
    auto bad = Tool({"profile", (dir.path() / "other").string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("is not a profile: \"musicOn\" is not true or false"), std::string::npos) << bad.output;

    // Enciphered here and not through the tool, so the overflow is met only after deciphering; the
    // message must say that it speaks of the deciphered text. The number fills columns 20 to 24 of
    // that text.
    Testing::WriteAll(dir.path() / "overflow", *Testing::BuildCrypto().AESEncryption_Unicode(R"({"playerData":{"g":1e400}})"));
    auto overflow = Tool({"profile", (dir.path() / "overflow").string()});
    EXPECT_EQ(overflow.exitCode, 1);
    EXPECT_NE(overflow.output.find("its deciphered text is not JSON: number overflow parsing '1e400' at line 1, column 24"),
              std::string::npos)
        << overflow.output;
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
        // Called directly, since Tool would add --root and the case with no arguments would no
        // longer be empty.
        auto r = RunProgram(VELORIN_TOOL, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    Testing::TempDataDir root("tool_root");
    std::filesystem::create_directories(root.path() / "config");
    // The key has 5 characters instead of 32. This is a fault of the settings and not of the
    // command line, so the exit code expected below is 1 and not 2.
    Testing::WriteAll(root.path() / "config" / "build.json", R"({"crypto": {"key": "short", "iv": "x"}})");
    auto r = RunProgram(VELORIN_TOOL, {"--root", root.path().string(), "levels"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("the build settings are unusable: the crypto key must be 32 ASCII characters"),
              std::string::npos)
        << r.output;
}

}  // namespace
