/*
 * Checks that a data folder can be held by one DataFolderLock at a time, and that a refusal leaves
 * a message naming the reason.
 */
#include "engine/data_folder_lock.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include <unistd.h>

namespace {

using Engine::DataFolderLock;

TEST(DataFolderLockTest, OneHolderAtATime) {
    auto dir = Testing::TempDir("lock");
    std::string error;
    {
        DataFolderLock first;
        ASSERT_EQ(first.Acquire(dir, error), DataFolderLock::Result::Taken) << error;
        EXPECT_TRUE(first.held());
        DataFolderLock second;  // another open of the lock file conflicts like another process would
        EXPECT_EQ(second.Acquire(dir, error), DataFolderLock::Result::InUse);
        EXPECT_FALSE(second.held());
        // The message names the holder's process, here the test itself.
        EXPECT_EQ(error, "the data folder \"" + dir.string() + "\" is in use by another copy of the game (process " +
                             std::to_string(getpid()) + ")");
    }
    DataFolderLock after;
    EXPECT_EQ(after.Acquire(dir, error), DataFolderLock::Result::Taken) << "released with its holder";

    DataFolderLock nowhere;
    // A folder that does not exist is a failure of its own kind, not one in use.
    EXPECT_EQ(nowhere.Acquire(dir / "missing", error), DataFolderLock::Result::Failed);
    EXPECT_EQ(error, "cannot lock the data folder \"" + (dir / "missing").string() + "\": No such file or directory");
    std::filesystem::remove_all(dir);
}

}  // namespace
