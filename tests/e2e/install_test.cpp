// The game as a package installs it: into a prefix of its own, run from elsewhere, and moved.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using Testing::RunOptions;
using Testing::RunProgram;

// Installs the build with CMake into a temporary prefix, then plays from an unrelated working
// folder, renames the prefix and plays again. The data path that the game prints shows which
// folder it found each time. The order matters: the first run proves the installation complete, so
// a failure after the rename points to the move.
bool Has(const Testing::ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

TEST(InstallTest, TheInstalledGameRunsFromAnyFolderAndMovesWithItsPrefix) {
    auto dir = Testing::TempDir("install");
    fs::path prefix = dir / "prefix";
    auto installed = RunProgram(VELORIN_CMAKE, {"--install", VELORIN_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    fs::path data = prefix / "share" / "velorin";
    EXPECT_TRUE(fs::is_regular_file(data / "config" / "build.json"));
    EXPECT_TRUE(fs::is_regular_file(data / "assets" / "balance" / "balance.txt"));
    EXPECT_FALSE(fs::exists(data / "assets" / "balance" / "balance.json")) << "the balance ships enciphered only";
    EXPECT_TRUE(fs::is_regular_file(data / "assets" / "localization" / "en.json"));
    EXPECT_TRUE(fs::is_regular_file(data / "assets" / "Shuffles" / "Shuffle_0.json")) << "the map's layouts";
    EXPECT_FALSE(fs::exists(data / "assets" / "Shuffles" / "src")) << "their descriptions stay in the source tree";

    fs::create_directories(dir / "elsewhere");
    RunOptions options;
    options.workingDirectory = dir / "elsewhere";
    // A value inherited from the caller's environment could name the data folder and hide a
    // failure to find the installed one.
    options.environment = {{"VELORIN_ROOT", std::nullopt}};
    // The player's folder lies outside the prefix, so it stays put in the rename and the second
    // run starts on the files of the first.
    auto play = [&](const fs::path& at) {
        return RunProgram((at / "bin" / "velorin").string(),
                          {"--headless", "--frames", "300", "--autotap", "--data-dir", (dir / "player").string()},
                          options);
    };
    auto r = play(prefix);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r, "[App] Game data \"" + data.string() + "\"")) << r.output;
    EXPECT_TRUE(Has(r, "[AutoTap] Play\n")) << r.output;
    EXPECT_TRUE(Has(r, "[Curtain] Closed\n")) << "both transitions ran:\n" << r.output;
    EXPECT_FALSE(Has(r, "[Balance]")) << r.output;

    // The old path is gone afterwards, so a location fixed at install time would no longer lead to
    // the data.
    fs::rename(prefix, dir / "moved");
    r = play(dir / "moved");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r, "[App] Game data \"" + (dir / "moved" / "share" / "velorin").string() + "\"")) << r.output;

    auto levels = RunProgram((dir / "moved" / "bin" / "velorin-tool").string(), {"levels"}, options);
    ASSERT_EQ(levels.exitCode, 0) << levels.output;
    // The tool is given no folder and must find the balance from its new place. The count is
    // exact, so an additional warning line would fail it too.
    EXPECT_EQ(levels.Lines().size(), 50u) << "the installed, enciphered balance";
    fs::remove_all(dir);
}

}  // namespace
