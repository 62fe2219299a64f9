// The maintenance functions.
#include "tests/server/backend_fixture.h"

namespace Testing {
namespace {

using Server::DbMethod;
using Server::Identity;

// Each test starts from the same four records, one well formed and three odd in different ways,
// and calls the maintenance functions on them as the maintainer.
class MaintenanceTest : public BackendFixture {
protected:
    void SetUp() override {
        // The base sets up what Db needs, so it runs before the records are written. If the write
        // fails, the fatal assertion in SetUp keeps the test body from running.
        BackendFixture::SetUp();
        ASSERT_TRUE(Db(maintainer, DbMethod::Put, "players", json::parse(R"({
            "good": {"n": "Good", "co": "NO", "ts": 10},
            "nameless": {"co": "SE"},
            "bad": {"n": 5, "ts": "lots"},
            "scalar": 7
        })")).ok());
    }
};

TEST_F(MaintenanceTest, CountsAndSearchesRecords) {
    EXPECT_EQ(Call(maintainer, "service_GetPlayersNum", nullptr).value, 4);
    // "bad" has a field n, though of the wrong type, so it is not listed. "scalar" has no fields
    // at all and is.
    EXPECT_EQ(Call(maintainer, "service_GetPlayersWithUndefined", {{"field", "n"}}).value,
              json::parse(R"(["nameless", "scalar"])"));
    // The field has to be a single key; a path is refused.
    EXPECT_EQ(Call(maintainer, "service_GetPlayersWithUndefined", {{"field", "a/b"}}).status,
              Server::Status::InvalidArgument);
}

TEST_F(MaintenanceTest, DeletesCorruptedRecordsWithTheirEntriesOfTheSeason) {
    Push("bad", "global", 10, 1, 1);
    Push("bad", "global", 10, 1, 2);
    Push("good", "global", 5, 1, 1);
    Answer deleted = Call(maintainer, "service_DeleteCorruptedRecords", {{"cloudFairIndex", 1}});
    ASSERT_TRUE(deleted.ok()) << deleted.message;
    // A number as name or a text as ts makes a record corrupted, and so does a record that is not
    // an object. A missing name does not, so "nameless" stays.
    EXPECT_EQ(deleted.value["deleted"], json::parse(R"(["bad", "scalar"])"));
    json players = Dump("players");
    EXPECT_FALSE(players.contains("bad"));
    EXPECT_TRUE(players.contains("good"));
    auto size = [&](int season) {
        return Call(Identity::Nobody(), "getRating", {{"country", "global"}, {"cloudFairIndex", season}}).value["totalSize"];
    };
    // Season 1 held "bad" and "good" and keeps only "good"; season 2 still holds the entry of
    // "bad", since the call named season 1.
    EXPECT_EQ(size(1), 1);
    EXPECT_EQ(size(2), 1) << "other seasons keep their entries";
}

TEST_F(MaintenanceTest, NormalizeDropsEntriesOfAccountsThatAreGone) {
    Identity kept = NewPlayer();
    Identity gone = NewPlayer();
    Push(kept.uid, "daily", 5, 1);
    Push(gone.uid, "daily", 9, 1);
    Push("never-had-an-account", "daily", 1, 1);
    // Deleting the account leaves its entry on the board, which is why Normalize still finds two
    // to remove: this one and the one whose account never existed.
    ASSERT_TRUE(Auth(gone, Server::AuthOp::Delete).ok());
    Answer normalized = Call(maintainer, "service_Normalize", {{"cloudFairIndex", 1}, {"country", "daily"}});
    ASSERT_TRUE(normalized.ok()) << normalized.message;
    EXPECT_EQ(normalized.value, (json{{"size", 1}, {"removed", 2}}));
}

TEST_F(MaintenanceTest, MessagesAreQueued) {
    EXPECT_EQ(Call(maintainer, "service_SendMessage", {{"pid", "good"}, {"country", "BY"}}).value, (json{{"queued", true}}));
    // Without a pid there is nobody to send to, so the message is refused instead of queued.
    EXPECT_EQ(Call(maintainer, "service_SendMessage", {{"country", "BY"}}).status, Server::Status::InvalidArgument);
}

}  // namespace
}  // namespace Testing
