// The SQLite storage: schema versions, what survives reopening, and files it refuses.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "server/sqlite_storage.h"
#include "tests/server/backend_fixture.h"

namespace Testing {
namespace {

// Exercises the storage directly through its interface, without a server: data is written, the
// storage closed, and the file opened again to see what remains or why it is refused. Only one
// storage may hold a file at a time, so each test gives up its first one before looking at the
// file by other means.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart; anything left under
        // that name is cleared first.
        folder = std::filesystem::temp_directory_path() / ("velorin_storage_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        path = (folder / "store.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::unique_ptr<Server::Storage> Open(std::string& error) {
        return Server::OpenSqliteStorage({path, false}, error);
    }
    std::filesystem::path folder;
    std::string path;
};

// Reads the schema version with plain SQLite calls, independent of the storage under test. Gives
// -1 if the query yields no row.
int UserVersion(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
    int version = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return version;
}

TEST_F(StorageTest, ANewFileGetsTheSchemaAndKeepsWhatWasCommitted) {
    std::string error;
    {
        auto storage = Open(error);
        ASSERT_TRUE(storage) << error;
        ASSERT_TRUE(storage->Begin());
        ASSERT_TRUE(storage->PutLeaf("players/a/n", "\"Ann\""));
        Server::StoredEntry e{{Server::BoardKind::Country, 3, "NO"}, {{42, 0, 0, 1.5, "a"}, 7}};
        ASSERT_TRUE(storage->PutEntry(e));
        ASSERT_TRUE(storage->Commit());
        ASSERT_TRUE(storage->Begin());
        ASSERT_TRUE(storage->PutLeaf("players/a/lost", "1"));
        // Drops only the second transaction; the leaf and entry committed before it must stay.
        storage->Rollback();
    }
    // The block above has closed the storage by now, which frees the file for this read.
    EXPECT_EQ(UserVersion(path), Server::SqliteSchemaVersion());
    auto storage = Open(error);
    ASSERT_TRUE(storage) << error;
    std::vector<Server::Leaf> leaves;
    ASSERT_TRUE(storage->ReadTree("players", leaves));
    ASSERT_EQ(leaves.size(), 1u) << "the rolled-back leaf is not there";
    EXPECT_EQ(leaves[0].json, "\"Ann\"");
    std::vector<Server::StoredEntry> entries;
    ASSERT_TRUE(storage->ForEachEntry([&](const Server::StoredEntry& e) { entries.push_back(e); }));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].board.scope, "NO");
    EXPECT_EQ(entries[0].entry.key.k1, 42);
    EXPECT_EQ(entries[0].entry.sid, 7);
}

TEST_F(StorageTest, RefusesFilesItCannotUse) {
    std::string error;
    auto first = Open(error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(Open(error)) << "a second backend on the same file";
    EXPECT_NE(error.find("in use"), std::string::npos) << "[" << error << "]";
    // Releases the file, so that the next refusal comes from the version and not from the lock.
    first.reset();

    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Stands for a file written by a later schema, which must be refused rather than used.
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_FALSE(Open(error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;

    // Open always uses path, so changing it aims the next attempts elsewhere.
    path = folder.string();
    EXPECT_FALSE(Open(error)) << "a folder";
    path = (folder / "garbage.db").string();
    std::ofstream(path) << std::string(5000, 'x');
    EXPECT_FALSE(Open(error)) << "not a database";
    // The parent folder does not exist, and opening must fail rather than create it.
    path = (folder / "missing" / "folder.db").string();
    EXPECT_FALSE(Open(error));
}

}  // namespace
}  // namespace Testing
