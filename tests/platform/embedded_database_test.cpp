/*
 * Exercises the embedded database through its asynchronous interface: writes, partial updates,
 * subscriptions, transactions and refused calls. Answers and change notices arrive through a
 * main-thread queue, so a test issues its calls, drains the queue and then looks at the results.
 * Each test gets a fresh fixture and so starts with an empty database. The last test needs no
 * database and checks snapshots and path normalising directly.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/main_thread_queue.h"
#include "platform/cloud/embedded_database.h"

using namespace Platform;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    // Answers wait for the main thread's drain, as remote ones would.
    template <class T>
    std::optional<Answer<T>> Await(std::function<void(std::function<void(const Answer<T>&)>)> call) {
        std::optional<Answer<T>> got;
        call([&](const Answer<T>& a) { got = a; });
        // The answer must not arrive inside the call itself, and a single drain must then deliver
        // it. That drain also runs whatever earlier calls left in the queue.
        EXPECT_FALSE(got.has_value()) << "answered before the drain";
        queue.Drain();
        return got;
    }
    Answer<DataSnapshot> Read(const std::string& path) {
        return *Await<DataSnapshot>([&](auto done) { db.GetValue(path, done); });
    }
    // Declared before db, which is constructed with it, so the queue is also destroyed after db.
    Engine::MainThreadQueue queue;
    EmbeddedDatabase db{queue};
};

TEST_F(DatabaseTest, SetUpdateAndReadBack) {
    db.SetValue("players/u1", R"({"nick":"Nova","score":{"best":10,"total":50}})");
    // The keys are paths below players/u1: best goes from 10 to 12 while total stays 50. Values
    // are JSON text, so a string carries its own quotes.
    db.UpdateChildren("players/u1", {{"score/best", "12"}, {"country", R"("NO")"}});
    queue.Drain();
    auto a = Read("players/u1");
    ASSERT_TRUE(a.Succeeded());
    EXPECT_EQ(a.value.Key(), "u1");
    EXPECT_EQ(a.value.Child("score/best").AsNumber(), 12);
    EXPECT_EQ(a.value.Child("score/total").AsNumber(), 50) << "a partial update keeps siblings";
    EXPECT_EQ(a.value.Child("country").AsString(), "NO");
    EXPECT_EQ(a.value.ChildrenCount(), 3u);
    // Writing null removes the value.
    db.SetValue("players/u1/score", "null");
    queue.Drain();
    EXPECT_FALSE(Read("players/u1/score").value.Exists());
    db.SetValue("players/u1", "null");
    queue.Drain();
    EXPECT_FALSE(Read("players").value.Exists()) << "empty parents vanish";
}

TEST_F(DatabaseTest, SubscribersHearTheValueNowAndEveryChangeAboveOrBelow) {
    std::vector<std::string> heard;
    SubscriptionId id = db.Subscribe("balance/1", [&](const DataSnapshot& s) { heard.push_back(s.GetRawJsonValue()); });
    queue.Drain();
    db.SetValue("balance/1/lvlUp/delta", "100");
    db.SetValue("balance", R"({"1":{"x":1}})");
    db.SetValue("other", "5");
    // All three writes come before this drain, yet the first is heard with delta 100, so a notice
    // carries the value as of its own write. A write below the path reports the whole subscribed
    // value, a write above it reports the new part, and the write to other is not heard.
    queue.Drain();
    EXPECT_EQ(heard, (std::vector<std::string>{"null", R"({"lvlUp":{"delta":100}})", R"({"x":1})"}));
    db.Unsubscribe(id);
    db.SetValue("balance/1", "2");
    queue.Drain();
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(DatabaseTest, TransactionsCountAndMayAbort) {
    auto increment = [](const std::string& current) -> std::optional<std::string> {
        // A missing value reaches the function as the text null and counts as 0, so the three runs
        // below and the fourth with a callback end at 4.
        return std::to_string((current == "null" ? 0 : std::stoi(current)) + 1);
    };
    for (int i = 0; i < 3; ++i) db.RunTransaction("counters/runs", increment);
    auto last = Await<DataSnapshot>([&](auto done) { db.RunTransaction("counters/runs", increment, done); });
    EXPECT_EQ(last->value.AsNumber(), 4);
    auto aborted = Await<DataSnapshot>(
        [&](auto done) { db.RunTransaction("counters/runs", [](const std::string&) { return std::nullopt; }, done); });
    EXPECT_TRUE(aborted->IsCanceled());
    auto bad = Await<DataSnapshot>(
        [&](auto done) { db.RunTransaction("counters/runs", [](const std::string&) { return "{oops"; }, done); });
    EXPECT_TRUE(bad->IsFaulted());
    // Neither the aborted run nor the one that returned broken JSON changed the stored value.
    EXPECT_EQ(Read("counters/runs").value.AsNumber(), 4);
}

TEST_F(DatabaseTest, ServerTimestampsAreFilledIn) {
    db.SetValue("players/u1/lastSeen", Database::ServerTimestamp());
    queue.Drain();
    auto when = Read("players/u1/lastSeen").value.AsNumber();
    ASSERT_TRUE(when.has_value());
    // A time in seconds would be around a thousand times smaller and fail this check.
    EXPECT_GT(*when, 1.6e12) << "milliseconds since the epoch";
}

TEST_F(DatabaseTest, BadPathsBadJsonAndInjectedFailuresAreAnswersNotCrashes) {
    struct Case {
        std::string path;
        std::string json;
    };
    // Dots, dollar signs, square brackets and control characters are refused in a path. The
    // explicit length of 9 covers the eight characters of the prefix and the control character.
    for (const Case& c : {Case{"players/a.b", "1"}, Case{"players/$x", "1"}, Case{"players/[0]", "1"},
                          Case{"players/ok", "{not json"}, Case{std::string("players/\x01", 9), "1"}}) {
        auto a = Await<Unit>([&](auto done) { db.SetValue(c.path, c.json, done); });
        EXPECT_TRUE(a->IsFaulted()) << c.path << " " << c.json;
    }
    EXPECT_TRUE(Read("players/#").IsFaulted());
    db.SetValue("secret/x", "1");
    // The failure also covers paths below the given one, so reading secret/x faults. A later call
    // for the same path replaces the status.
    db.FailPaths("secret", TaskStatus::Faulted);
    EXPECT_TRUE(Read("secret/x").IsFaulted());
    db.FailPaths("secret", TaskStatus::Canceled);
    EXPECT_TRUE(Read("secret").IsCanceled());
    std::string why;
    db.Subscribe("secret", [](const DataSnapshot&) { FAIL() << "refused subscriptions hear nothing"; },
                 [&](const std::string& w) { why = w; });
    queue.Drain();
    EXPECT_FALSE(why.empty());
    // Succeeded lifts the failure, and the value written before it is still there.
    db.FailPaths("secret", TaskStatus::Succeeded);
    EXPECT_EQ(Read("secret/x").value.AsNumber(), 1);
}

TEST(DataSnapshotTest, ChildrenAndMissingValues) {
    DataSnapshot s("root", R"({"a":{"b":[1,2,3]},"n":null})");
    EXPECT_TRUE(s.Exists());
    // The three array elements count as children, but a path cannot step into the array by name,
    // so a/b/c is missing.
    EXPECT_EQ(s.Child("a/b").ChildrenCount(), 3u);
    EXPECT_FALSE(s.Child("n").Exists());
    EXPECT_FALSE(s.Child("a/b/c").Exists());
    EXPECT_FALSE(DataSnapshot("x", "{broken").Exists());
    EXPECT_EQ(DataSnapshot("x", "").GetRawJsonValue(), "null");
    EXPECT_EQ(s.Children().size(), 1u) << "null members do not exist";
    EXPECT_EQ(NormalizePath("/a//b/"), "a/b");
}

}  // namespace
