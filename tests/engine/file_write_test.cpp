/*
 * Checks replacing a file, moving one aside under a free name and clearing out old temporaries.
 * Each test works in a temporary folder that it removes at the end, and looks at the folder itself
 * as well as the returned result, so that stray files and lost content show up.
 */
#include "engine/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(FileWriteTest, AFileIsReplacedWholeWithTheModeAskedAndNothingIsLeftBeside) {
    fs::path dir = Testing::TempDir("file_write");
    // Nothing here creates "sub", so the first ReplaceFile has to make the parent folder too.
    fs::path file = dir / "sub" / "profile.json";
    std::string why;
    ASSERT_TRUE(Engine::ReplaceFile(file, "first", why)) << why;
    ASSERT_TRUE(Engine::ReplaceFile(file, "second", why, 0644)) << why;
    EXPECT_EQ(Testing::ReadAll(file), "second");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // One entry is the file itself; a temporary left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(FileWriteTest, AFolderInTheWayIsNotReplacedAndTheTemporaryGoes) {
    fs::path dir = Testing::TempDir("file_write");
    fs::path taken = dir / "taken";
    fs::create_directories(taken / "inside");
    std::string why;
    EXPECT_FALSE(Engine::ReplaceFile(taken, "text", why));
    // A result of 0 from rfind means that the message starts with this text; the cause that
    // follows it is left open.
    EXPECT_EQ(why.rfind("Cannot replace \"" + taken.string() + "\": ", 0), 0u) << why;
    EXPECT_TRUE(fs::is_directory(taken / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";
    fs::remove_all(dir);
}

TEST(FileWriteTest, MovedAsideFilesTakeTheNextFreeNumberAndNothingIsWrittenOver) {
    fs::path dir = Testing::TempDir("file_write");
    fs::path file = dir / "cache";
    std::string why;
    // The first file takes the plain suffix and numbering starts at 2. Each file holds its own
    // expected suffix, which shows that the right content was moved.
    for (const char* expected : {".damaged", ".damaged-2", ".damaged-3"}) {
        Testing::WriteAll(file, expected);
        fs::path aside = Engine::MoveAside(file, ".damaged", why);
        ASSERT_EQ(aside, fs::path(file.string() + expected)) << why;
        EXPECT_EQ(Testing::ReadAll(aside), expected);
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_TRUE(Engine::MoveAside(file, ".damaged", why).empty()) << "nothing there to move";
    EXPECT_FALSE(why.empty());
    fs::remove_all(dir);
}

TEST(FileWriteTest, OnlyTemporariesOfThatFileOlderThanTheAgeAreRemoved) {
    fs::path dir = Testing::TempDir("file_write");
    fs::path file = dir / "cache";
    Testing::WriteAll(dir / "cache.tmp.old111", "stopped");
    Testing::WriteAll(dir / "cache.tmp.new222", "in flight");
    Testing::WriteAll(dir / "other.tmp.old333", "someone else's");
    // With a limit of 10 minutes, an hour is old enough to go, while "new222", just written,
    // stays. "old333" is just as old but belongs to another file name, so age alone must not
    // decide.
    fs::last_write_time(dir / "cache.tmp.old111", fs::file_time_type::clock::now() - std::chrono::hours(1));
    fs::last_write_time(dir / "other.tmp.old333", fs::file_time_type::clock::now() - std::chrono::hours(1));
    Engine::RemoveStaleTemporaries(file, std::chrono::minutes(10));
    EXPECT_FALSE(fs::exists(dir / "cache.tmp.old111"));
    EXPECT_TRUE(fs::exists(dir / "cache.tmp.new222"));
    EXPECT_TRUE(fs::exists(dir / "other.tmp.old333"));
    fs::remove_all(dir);
}

}  // namespace
