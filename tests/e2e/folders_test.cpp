// Where the game reads its own data and writes the player's: --root, the installed data folder, the source
// tree, and --data-dir; what it says when they are missing or unusable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using Testing::RunOptions;
using Testing::RunProgram;
using Testing::TempDir;

// Runs the built game headless as a child process against temporary folders and judges it by its
// exit code, the text it prints and the files it leaves. Tests that damage the game data do so on
// a private copy, so the source tree stays as it is. The expected codes split the failures: 1 when
// the game data named cannot be played from, 2 when a command-line argument is refused. Some tests
// make two runs that differ in one point, so that the first outcome gives meaning to the second.
bool Has(const Testing::ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

// A data folder as the source tree holds it: config/ and assets/.
fs::path CopyOfTheGameData(const fs::path& to) {
    // The target must exist first: fs::copy makes the last folder of its destination but not the
    // parents above it.
    fs::create_directories(to);
    // Without the recursive option only the files directly inside the folder would be copied, and
    // assets/balance and assets/localization would be missing. The macro has to be a string
    // literal, as it is joined to the path at compile time.
    fs::copy(VELORIN_SOURCE_DIR "/config", to / "config", fs::copy_options::recursive);
    fs::copy(VELORIN_SOURCE_DIR "/assets", to / "assets", fs::copy_options::recursive);
    return to;
}

// Both runs use the same root and player folder and differ only in balance.json. The first has to
// succeed, or the failure of the second would not prove that the file was read from this root.
TEST(GameDataTest, AGivenRootIsTheOnePlaceTheGameReadsFrom) {
    auto dir = TempDir("root_used");
    fs::path root = CopyOfTheGameData(dir / "root");
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "120", "--root", root.string(), "--data-dir",
                                         (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r, "[App] Game data \"" + root.string() + "\"")) << r.output;
    EXPECT_FALSE(Has(r, "[Balance]")) << "the balance read cleanly from the readable source";

    // Its balance is the one in force: a tree the game cannot use stops it.
    std::ofstream(root / "assets" / "balance" / "balance.json") << R"({"lvlUp": {"d": "many"}})";
    // The stream that wrote the balance was a temporary, so the file is already flushed and closed
    // when the child process opens it.
    r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "10", "--root", root.string(), "--data-dir",
                                    (dir / "data").string()});
    EXPECT_EQ(r.exitCode, 1);
    // The message gives the dotted path of the bad value: key "d" inside "lvlUp", which holds the
    // string "many".
    EXPECT_TRUE(Has(r, "is unusable: it is not a balance tree: \"lvlUp.d\"")) << r.output;
}

// Each case breaks one thing in a fresh copy of the data, so its message can only come from that
// damage. The checks do not abort the loop, and one failing case still lets the others run.
TEST(GameDataTest, MissingOrBrokenDataStopsTheGameWithAClearLine) {
    struct Case {
        // Also the name of the case's folder, so it has to be unique: copying into a folder that
        // already holds the files would throw.
        const char* name;
        // A plain function pointer, which a lambda converts to only if it captures nothing; the
        // root therefore comes in as the argument.
        void (*breakIt)(const fs::path& root);
        const char* message;
    } cases[] = {
        {"no build settings", [](const fs::path& root) { fs::remove(root / "config" / "build.json"); },
         "lacks the build settings (config/build.json)"},
        {"broken build settings", [](const fs::path& root) { std::ofstream(root / "config" / "build.json") << "{ \"a\": "; },
         "are unusable: not valid JSON"},
        {"build settings that are a folder",
         [](const fs::path& root) {
             // The file has to go first, since create_directory does not replace a file of the
             // same name. The expected message is that of a missing file: a folder in its place
             // does not count as the settings.
             fs::remove(root / "config" / "build.json");
             fs::create_directory(root / "config" / "build.json");
         },
         "lacks the build settings (config/build.json)"},
        {"no balance", [](const fs::path& root) { fs::remove(root / "assets" / "balance" / "balance.json"); },
         "lacks the balance (assets/balance/balance.txt or assets/balance/balance.json)"},
        {"an enciphered balance of another key",
         [](const fs::path& root) { std::ofstream(root / "assets" / "balance" / "balance.txt") << "bm90IG91cnM="; },
         "is unusable: it cannot be deciphered with this build's key"},
        {"no English texts", [](const fs::path& root) { fs::remove(root / "assets" / "localization" / "en.json"); },
         "lacks the English texts (assets/localization/en.json)"},
        {"English texts that are a folder",
         [](const fs::path& root) {
             // The same swap for the texts; checking only that something exists under this name
             // would let the folder pass.
             fs::remove(root / "assets" / "localization" / "en.json");
             fs::create_directory(root / "assets" / "localization" / "en.json");
         },
         "lacks the English texts"},
        {"English texts that are not an object",
         [](const fs::path& root) { std::ofstream(root / "assets" / "localization" / "en.json") << "[1, 2]"; },
         "[Localization] The table of \"en\" is not a JSON object"},
    };
    auto dir = TempDir("root_broken");
    for (const Case& c : cases) {
        fs::path root = CopyOfTheGameData(dir / c.name);
        // After the copy and before the run. The enciphered case adds balance.txt and leaves
        // balance.json in place, so it also shows that the enciphered file is preferred and that a
        // bad one is not passed over for the readable one.
        c.breakIt(root);
        auto r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "10", "--root", root.string(), "--data-dir",
                                             (dir / "data").string()});
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.output;
        EXPECT_TRUE(Has(r, c.message)) << c.name << "\n" << r.output;
    }
}

// Covers a path that does not exist and one that is a regular file. Both end with 2, unlike a real
// folder with unusable contents, which ends with 1.
TEST(GameDataTest, ARootThatIsNotAFolderIsABadArgument) {
    auto dir = TempDir("root_arg");
    std::ofstream(dir / "file") << "x";
    for (fs::path root : {dir / "none", dir / "file"}) {
        auto r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "1", "--root", root.string()});
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_TRUE(Has(r, "velorin: --root \"" + root.string() + "\" is not a folder")) << r.output;
    }
}

TEST(GameDataTest, AFolderNamedInTheEnvironmentIsUsedOrRefused) {
    auto dir = TempDir("root_env");
    fs::path root = CopyOfTheGameData(dir / "root");
    RunOptions options;
    // Set for the child process in place of --root; the log line expected below is the same one
    // that the option gives.
    options.environment = {{"VELORIN_ROOT", root.string()}};
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "10", "--data-dir", (dir / "data").string()}, options);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r, "[App] Game data \"" + root.string() + "\"")) << r.output;

    // The folder exists, so the refusal is about its contents. The code is 1, and the message
    // names the variable, so that the player can tell where the path came from.
    fs::create_directories(dir / "empty");
    options.environment = {{"VELORIN_ROOT", (dir / "empty").string()}};
    r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "10", "--data-dir", (dir / "data").string()}, options);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Has(r, "velorin: $VELORIN_ROOT \"" + (dir / "empty").string() + "\" holds no config/build.json"))
        << "not passed over for another folder\n" << r.output;
}

TEST(DataDirTest, ThePlayersFilesGoToTheFolderGivenAndNowhereElse) {
    auto dir = TempDir("data_dir");
    fs::create_directories(dir / "home");
    RunOptions options;
    // HOME points to an empty folder, and the two other variables are given no value, so that
    // neither can redirect the default away from it.
    options.environment = {{"HOME", (dir / "home").string()}, {"XDG_DATA_HOME", std::nullopt},
                           {"VELORIN_DATA_DIR", std::nullopt}};
    // Neither "new" nor "deeper" exists yet, so the game has to create both levels.
    fs::path data = dir / "new" / "deeper";
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "120", "--data-dir", data.string()}, options);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::is_directory(data)) << "made with its parents";
    EXPECT_TRUE(Has(r, "player data \"" + data.string() + "\"")) << r.output;
    EXPECT_TRUE(fs::is_empty(dir / "home")) << "nothing went to the default folder";

    // Without it the default folder is the one used, so the check above can fail.
    r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "10"}, options);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // With XDG_DATA_HOME unset, the XDG convention puts user data under .local/share in HOME.
    EXPECT_TRUE(fs::is_directory(dir / "home" / ".local" / "share" / "velorin"));
}

// The second case lies below a regular file, so no folder can be created there. The third is an
// empty path.
TEST(DataDirTest, AFolderThatCannotBeUsedIsABadArgument) {
    auto dir = TempDir("data_dir_bad");
    std::ofstream(dir / "file") << "the player's notes";
    struct Case {
        fs::path dataDir;
        std::string message;
    } cases[] = {
        {dir / "file", "velorin: the data folder \"" + (dir / "file").string() + "\" is not a folder"},
        {dir / "file" / "below", "velorin: cannot create the data folder \"" + (dir / "file" / "below").string() + "\""},
        {"", "velorin: --data-dir needs a folder"},
    };
    for (const Case& c : cases) {
        // For the empty path the child still gets an argument after --data-dir, an empty one, so
        // this is not the case of an option at the end of the line.
        auto r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "1", "--data-dir", c.dataDir.string()});
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_TRUE(Has(r, c.message)) << r.output;
    }
    std::ifstream kept(dir / "file");
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the player's notes") << "a file in the way is left as it was";
}

}  // namespace
