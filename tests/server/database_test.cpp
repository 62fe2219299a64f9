// The JSON tree: writes and reads, arrays, server time, listeners' events, ETags and compare-and-set,
// and keys and values that look like SQL.
#include <thread>

#include "tests/server/backend_fixture.h"

namespace Testing {
namespace {

using Server::DbEvent;
using Server::DbMethod;
using Server::Identity;
using Server::Status;

// The write helpers act as the maintainer, so these tests exercise the tree itself; access rules
// come into play only where a test passes another identity. Dump reads back what was stored.
class DatabaseTest : public BackendFixture {
protected:
    Answer Put(const std::string& path, const json& value) { return Db(maintainer, DbMethod::Put, path, value); }
    Answer Patch(const std::string& path, const json& value) { return Db(maintainer, DbMethod::Patch, path, value); }

    // Listens at path as who, collecting "type path data" lines.
    Server::SubscriptionId Listen(const Identity& who, const std::string& path, std::vector<std::string>& heard) {
        Server::Reply refusal;
        auto id = backend->Subscribe(who, path, [&heard](const DbEvent& e) {
            heard.push_back(e.type + " " + e.path + " " + e.data);
        }, refusal);
        EXPECT_NE(id, 0u) << refusal.message;
        return id;
    }
};

TEST_F(DatabaseTest, WritesReplaceUpdateAndRemove) {
    ASSERT_TRUE(Put("a", {{"b", {{"c", 1}, {"d", "text"}}}, {"e", true}}).ok());
    // A patch key may be a path: "b/c" changes only that leaf and leaves "b/d" alone, where a key
    // "b" would have replaced the whole object. A null removes its key.
    ASSERT_TRUE(Patch("a", {{"b/c", 2}, {"f", {{"g", 1.5}}}, {"e", nullptr}}).ok());
    EXPECT_EQ(Dump("a"), json::parse(R"({"b": {"c": 2, "d": "text"}, "f": {"g": 1.5}})"));
    ASSERT_TRUE(Put("a/b/c/deeper", 3).ok()) << "a scalar gives way to an object below it";
    EXPECT_EQ(Dump("a/b/c"), json::parse(R"({"deeper": 3})"));
    ASSERT_TRUE(Put("a/b", "now a scalar").ok());
    EXPECT_EQ(Dump("a/b"), "now a scalar");
    ASSERT_TRUE(Db(maintainer, DbMethod::Delete, "a/f").ok());
    // By now b is all that is left under a, so removing it also removes a itself, and the read
    // gives null.
    ASSERT_TRUE(Put("a/b", json::object()).ok()) << "an empty object removes";
    EXPECT_TRUE(Dump("a").is_null()) << "empty parents vanish";
    // "x" lies above "x/y", so the outcome would depend on which is applied first; the whole patch
    // is refused.
    EXPECT_EQ(Patch("a", {{"x", 1}, {"x/y", 2}}).status, Status::InvalidArgument) << "overlapping update paths";
    EXPECT_EQ(Put("", 5).status, Status::InvalidArgument);
}

TEST_F(DatabaseTest, ArraysAndServerTime) {
    ASSERT_TRUE(Put("list", json::parse("[10, 20, 30]")).ok());
    EXPECT_EQ(Dump("list"), json::parse("[10, 20, 30]"));
    // List items are children keyed by their index, so a path can reach a single one.
    EXPECT_EQ(Dump("list/1"), 20);
    ASSERT_TRUE(Put("list/1", nullptr).ok());
    EXPECT_EQ(Dump("list"), json::parse("[10, null, 30]")) << "a gap reads as null";
    // Two items with a highest index of 9 would make a list that is mostly gaps, so it reads back
    // as an object with its keys.
    ASSERT_TRUE(Put("sparse", {{"1", "a"}, {"9", "b"}}).ok());
    EXPECT_EQ(Dump("sparse"), json::parse(R"({"1": "a", "9": "b"})")) << "too sparse for a list";
    // The placeholder object is replaced by the server's clock at the write. The test has not
    // advanced that clock, so it reads kNoonMs. Other ".sv" values, such as "increment" below, are
    // refused.
    ASSERT_TRUE(Put("time", {{"at", {{".sv", "timestamp"}}}}).ok());
    EXPECT_EQ(Dump("time/at"), kNoonMs);
    EXPECT_EQ(Put("time", {{"at", {{".sv", "increment"}}}}).status, Status::InvalidArgument);
}

TEST_F(DatabaseTest, ListenersHearPutsAndPatchesAtAboveAndBelowTheirPath) {
    Put("players/alice", {{"n", "Alice"}, {"tk", "secret"}});
    std::vector<std::string> own, other, balance;
    auto a = Listen(Identity::Player("alice"), "players/alice", own);
    Listen(Identity::Player("bob"), "players/alice", other);
    // Nothing is stored here yet, so the first event is a put of null at the listener's own root.
    auto b = Listen(Identity::Nobody(), "balance/1", balance);
    Db(Identity::Player("alice"), DbMethod::Patch, "players/alice", {{"n", "Al"}, {"tk", "new"}});
    // Alice hears this as a put at "/tk". Bob hears nothing at all, not even an empty event, so
    // the change itself stays hidden from him.
    Db(Identity::Player("alice"), DbMethod::Put, "players/alice/tk", "newer");
    Put("balance/1/lvl/delta", 100);
    // A write above the listened path arrives cut down to the listener's part: balance/1 hears
    // only {"x":1}, as a put at its root. The later writes to "elsewhere" and "2/y" do not touch
    // that part and send it nothing.
    Put("balance", {{"1", {{"x", 1}}}, {"2", {{"y", 2}}}});
    Put("elsewhere", 1);
    Patch("balance", {{"2/y", 3}});
    backend->Unsubscribe(b);
    // Sent after Unsubscribe, so it must not show up among the three events expected for balance.
    Put("balance/1", 5);
    EXPECT_EQ(own, (std::vector<std::string>{R"(put / {"n":"Alice","tk":"secret"})", R"(patch / {"n":"Al","tk":"new"})",
                                             R"(put /tk "newer")"}));
    EXPECT_EQ(other, (std::vector<std::string>{R"(put / {"n":"Alice"})", R"(patch / {"n":"Al"})"}))
        << "another player never hears the social token";
    EXPECT_EQ(balance, (std::vector<std::string>{"put / null", "put /lvl/delta 100", R"(put / {"x":1})"}));
    backend->Unsubscribe(a);
    Server::Reply refusal;
    EXPECT_EQ(backend->Subscribe(Identity::Player("bob"), "players", [](const DbEvent&) {}, refusal), 0u);
    EXPECT_EQ(refusal.status, Status::PermissionDenied);
}

TEST_F(DatabaseTest, ConditionalWritesCompareAndSet) {
    Put("counter", 1);
    // The etag stands for the value as read; a write that carries it succeeds only while that
    // value is still the current one.
    Answer read = Get(maintainer, "counter");
    ASSERT_FALSE(read.etag.empty());
    EXPECT_TRUE(Db(maintainer, DbMethod::Put, "counter", 2, read.etag).ok());
    // The write of 2 made this etag out of date. The refusal brings both the current value and its
    // etag, so a client can try again without another read.
    Answer stale = Db(maintainer, DbMethod::Put, "counter", 3, read.etag);
    EXPECT_EQ(stale.status, Status::FailedPrecondition);
    EXPECT_EQ(stale.value, 2) << "the refusal carries the current value";
    EXPECT_EQ(stale.etag, Get(maintainer, "counter").etag);
    EXPECT_EQ(Db(maintainer, DbMethod::Delete, "counter", nullptr, read.etag).status, Status::FailedPrecondition);
    EXPECT_EQ(Dump("counter"), 2);

    // Clients that add one by read, compare and set lose no increment however they interleave.
    Put("counter", 0);
    // Six threads add one 40 times each, so anything below 240 means that an increment was
    // overwritten.
    std::vector<std::thread> clients;
    for (int t = 0; t < 6; ++t)
        clients.emplace_back([&] {
            for (int i = 0; i < 40; ++i) {
                for (;;) {
                    Server::DbRequest get{DbMethod::Get, "counter", "", true, std::nullopt};
                    Server::Reply now = backend->Database(maintainer, get);
                    Server::DbRequest put{DbMethod::Put, "counter", std::to_string(std::stoi(now.json) + 1), false, now.etag};
                    // A refused put means another thread wrote between this thread's read and its
                    // write, so the loop reads again and adds to the newer value.
                    if (backend->Database(maintainer, put).ok()) break;
                }
            }
        });
    for (auto& c : clients) c.join();
    EXPECT_EQ(Dump("counter"), 240);

    // A player's stale increment of a counter is refused as stale, not as a break of the rule that
    // counters go up by one: the player tries again with the value the refusal carries.
    Server::Identity player = NewPlayer();
    Answer counter = Get(player, "analytics/58/fps/60");
    ASSERT_TRUE(Db(player, DbMethod::Put, "analytics/58/fps/60", 1, counter.etag).ok());
    // The counter already holds 1, so writing 1 again also breaks the rule of adding exactly one.
    // The etag has to be compared first for the player to be told that its read was stale.
    Answer late = Db(player, DbMethod::Put, "analytics/58/fps/60", 1, counter.etag);
    EXPECT_EQ(late.status, Status::FailedPrecondition);
    EXPECT_EQ(late.value, 1);
    EXPECT_TRUE(Db(player, DbMethod::Put, "analytics/58/fps/60", 2, late.etag).ok());
    // With a fresh etag the comparison passes and the rule decides: going from 2 to 9 is not one
    // step.
    EXPECT_EQ(Db(player, DbMethod::Put, "analytics/58/fps/60", 9, Get(player, "analytics/58/fps/60").etag).status,
              Status::PermissionDenied);
    // Who may not read a value meets the rules first, and learns nothing of it.
    Put("private/x", 1);
    // A FailedPrecondition would carry the current value, so for a reader without access the rules
    // must be asked before the etag is compared.
    EXPECT_EQ(Db(player, DbMethod::Put, "private/x", 2, "wrong-etag").status, Status::PermissionDenied);
}

TEST_F(DatabaseTest, KeysAndValuesThatLookLikeSqlAreKeptAsTheyAre) {
    const std::string key = "x'; DROP TABLE tree; --";
    const std::string value = "' OR 1=1; DELETE FROM entries; --\"";
    // The key has no slash, so the path has just two parts and the whole text is a single key.
    ASSERT_TRUE(Put("odd/" + key, value).ok());
    ASSERT_TRUE(Put("odd/Ünïcødé ключ", "✓").ok());
    EXPECT_EQ(Dump("odd"), (json{{key, value}, {"Ünïcødé ключ", "✓"}}));
}

// Keys that sort next to a path's own are not read, written or removed with it.
TEST_F(DatabaseTest, NeighbouringKeysStaySeparate) {
    // In byte order "!" and "-" come before "/" and "0" comes right after it. So "a!" and "a-b"
    // sort between "a" and "a/x", and "a0" follows directly after everything below "a". A range
    // over the subtree that is one character too wide would catch them.
    ASSERT_TRUE(Put("n", {{"a", {{"x", 1}}}, {"a-b", 2}, {"a0", 3}, {"a!", 4}}).ok());
    // Replacing "a" must take "a/x" with it and leave the three neighbours in place.
    ASSERT_TRUE(Put("n/a", 9).ok());
    EXPECT_EQ(Dump("n"), (json{{"a", 9}, {"a-b", 2}, {"a0", 3}, {"a!", 4}}));
    ASSERT_TRUE(Db(maintainer, DbMethod::Delete, "n/a").ok());
    EXPECT_EQ(Dump("n"), (json{{"a-b", 2}, {"a0", 3}, {"a!", 4}}));
}

}  // namespace
}  // namespace Testing
