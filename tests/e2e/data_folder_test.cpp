// One copy of the game per data folder: a second one says so and leaves the folder as it found it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>

#include "run_program.h"

namespace {

// Every entry of a folder with its size and time of last change.
std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> Listing(const std::filesystem::path& dir) {
    std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> out;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir))
        out[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
    return out;
}

TEST(DataFolderTest, ASecondCopyOnTheSameFolderStopsAndWritesNothing) {
    auto data = Testing::TempDir("folder_lock");
    Testing::BackgroundProgram first(VELORIN_BINARY, {"--headless", "--autotap", "--data-dir", data.string()});
    // The curtain closes once the game is up and has written what start-up writes.
    ASSERT_TRUE(first.WaitForOutput("[Curtain] Closed", 60)) << first.Stop().output;
    // Runs go on by themselves and record their results: the first copy holds still (and keeps its lock)
    // while the second one tries.
    ASSERT_EQ(kill(first.pid(), SIGSTOP), 0);
    auto before = Listing(data);

    auto second = Testing::RunProgram(VELORIN_BINARY, {"--headless", "--frames", "30", "--data-dir", data.string()});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.output, "velorin: the data folder \"" + data.string() +
                                 "\" is in use by another copy of the game (process " + std::to_string(first.pid()) +
                                 ")\n");
    EXPECT_EQ(Listing(data), before) << "the second copy wrote nothing";
    kill(first.pid(), SIGCONT);

    auto firstResult = first.Stop();
    EXPECT_EQ(firstResult.exitCode, 0) << firstResult.output;
    auto after = Testing::RunProgram(VELORIN_BINARY, {"--headless", "--frames", "30", "--data-dir", data.string()});
    EXPECT_EQ(after.exitCode, 0) << "the folder is free once the first copy ended\n" << after.output;
    std::filesystem::remove_all(data);
}

}  // namespace
