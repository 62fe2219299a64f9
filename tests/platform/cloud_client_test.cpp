// The cloud clients against the real backend core, once in this process (the embedded backend in a
// temporary data folder) and once over HTTP (velorin-server on a loopback port): the database, its
// streams and transactions, the accounts and the session kept between runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "platform/cloud/auth.h"
#include "platform/cloud/backend_link.h"
#include "platform/cloud/database.h"
#include "platform/cloud/functions.h"
#include "tests/platform/cloud_fixture.h"
#include "tests/support/test_support.h"

namespace Testing {
namespace {

using nlohmann::json;
using Platform::Answer;
using Platform::DataSnapshot;
using Platform::Unit;
using Platform::User;

// Which backend a run of the suite talks to; each test below is run once with either.
enum class Kind { Embedded, Remote };

class CloudClientTest : public ::testing::TestWithParam<Kind> {
protected:
    // The current test's name includes its parameter, so the embedded and the remote run of one
    // test ask for different folders. A failed ASSERT in SetUp keeps the test body from running
    // without a server.
    void SetUp() override {
        folder = TempDir(std::string("cloud_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "a");
        std::filesystem::create_directories(folder / "b");
        if (GetParam() == Kind::Remote) {
            server = std::make_unique<TestServer>(folder);
            ASSERT_TRUE(server->Start()) << server->Output();
        }
    }
    void TearDown() override {
        // The clients go first, while the server they talk to still runs, and the folder goes
        // last, once neither uses its files.
        clients.clear();
        server.reset();
        std::filesystem::remove_all(folder);
    }

    // A game's cloud; games of one test share the backend (the embedded one through its folder's file
    // would be refused a second time, so the second embedded game is a second session on the same link).
    Platform::CloudClient& Client(const std::string& game = "a") {
        if (GetParam() == Kind::Remote) {
            clients.push_back(RemoteClient(queue, server->Url(), folder / game));
        } else if (clients.empty()) {
            // The first embedded client opens the backend in the shared folder. After
            // clients.clear() the list is empty again, so the next call comes back here and opens
            // it anew, which is how a test plays a second run of the game.
            clients.push_back(EmbeddedClient(queue, folder, game + "_account"));
        } else {
            // The session file is named after the game, so two games on one backend keep separate
            // accounts.
            clients.push_back(std::make_unique<Platform::CloudClient>(
                SharedLink(), queue, Platform::CloudClient::Options{folder / (game + "_account"), ""}));
        }
        EXPECT_TRUE(clients.back());
        // The reference survives later calls, because the vector holds pointers and growing it
        // does not move the clients. clients.clear() ends it.
        return *clients.back();
    }
    std::unique_ptr<Platform::CloudLink> SharedLink();

    // A failure gives an empty User, so the test goes on with an empty uid and its own checks fail
    // too.
    User SignIn(Platform::CloudClient& c) {
        auto a = Await<Answer<User>>(queue, [&](auto done) { c.auth().SignInAnonymously(done); });
        EXPECT_TRUE(a && a->Succeeded()) << (a ? a->error : "no answer");
        return a ? a->value : User{};
    }
    // An empty optional means that no answer came at all; a refusal is an answer that carries an
    // error.
    std::optional<Answer<DataSnapshot>> Get(Platform::CloudClient& c, const std::string& path) {
        return Await<Answer<DataSnapshot>>(queue, [&](auto done) { c.database().GetValue(path, done); });
    }
    // The value is JSON text, so a string brings its own quotes ("\"Nova\"") and "null" removes
    // what is at the path.
    std::optional<Answer<Unit>> Set(Platform::CloudClient& c, const std::string& path, const std::string& value) {
        return Await<Answer<Unit>>(queue, [&](auto done) { c.database().SetValue(path, value, done); });
    }

    std::filesystem::path folder;
    // Answers are delivered through this queue while Await or PumpUntil runs it, so the tests'
    // callbacks can change plain locals without a lock.
    Engine::MainThreadQueue queue;
    std::unique_ptr<TestServer> server;
    std::vector<std::unique_ptr<Platform::CloudClient>> clients;
};

std::unique_ptr<Platform::CloudLink> CloudClientTest::SharedLink() {
    // The cast holds for the embedded kind alone, where Client calls this. It needs a first
    // client, whose backend the new link then shares.
    auto& first = static_cast<Platform::BackendLink&>(clients.front()->link());
    return std::make_unique<Platform::BackendLink>(first.backend());
}

TEST_P(CloudClientTest, ARecordGoesInComesOutAndIsGuardedByTheRules) {
    Platform::CloudClient& a = Client("a");
    User me = SignIn(a);
    ASSERT_FALSE(me.uid.empty());
    EXPECT_TRUE(me.isAnonymous);
    EXPECT_GT(me.createdAtMs, 0);
    const std::string record = "players/" + me.uid;

    auto written = Await<Answer<Unit>>(queue, [&](auto done) {
        // The keys are paths below the record: "cm/m1/s" sets one nested value and creates the
        // levels above it. The server puts its own time in place of the timestamp marker.
        a.database().UpdateChildren(record, {{"n", "\"Nova\""}, {"tk", "\"secret\""}, {"cm/m1/s", "12"},
                                             {"lo", Platform::Database::ServerTimestamp()}}, done);
    });
    ASSERT_TRUE(written && written->Succeeded()) << written->error;
    auto read = Get(a, record);
    ASSERT_TRUE(read && read->Succeeded()) << read->error;
    EXPECT_EQ(read->value.Key(), me.uid);
    EXPECT_EQ(read->value.Child("n").AsString(), "Nova");
    EXPECT_EQ(read->value.Child("cm/m1/s").AsNumber(), 12);
    EXPECT_GT(read->value.Child("lo").AsNumber().value_or(0), 1.7e12) << "the server's time";

    // Another player reads the record without its social token, and may not write it.
    Platform::CloudClient& b = Client("b");
    SignIn(b);
    auto seen = Get(b, record);
    ASSERT_TRUE(seen && seen->Succeeded()) << seen->error;
    EXPECT_EQ(seen->value.Child("n").AsString(), "Nova");
    // The read as a whole succeeds and the field is left out, so the owner's and the visitor's
    // view of one record differ.
    EXPECT_FALSE(seen->value.HasChild("tk"));
    auto refused = Set(b, record + "/n", "\"Mallory\"");
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->IsFaulted());
    // rfind with position 0 finds the text at the very start or not at all, so this is a "starts
    // with" check. The tests below use it for error codes that are followed by free text.
    EXPECT_EQ(refused->error.rfind("PERMISSION_DENIED: ", 0), 0u) << refused->error;

    // Writing null is the way to delete: the read after it still succeeds, with a snapshot that
    // does not exist.
    auto removed = Set(a, record, "null");
    ASSERT_TRUE(removed && removed->Succeeded()) << removed->error;
    auto gone = Get(a, record);
    ASSERT_TRUE(gone && gone->Succeeded());
    EXPECT_FALSE(gone->value.Exists());

    // Dots and square brackets may not stand in a path. The call must still answer, with a fault,
    // or its caller would wait for nothing.
    for (const char* bad : {"players/a.b", "players/[x]"}) {
        auto answer = Get(a, bad);
        ASSERT_TRUE(answer) << bad;
        EXPECT_TRUE(answer->IsFaulted()) << bad;
    }
    // The error names the path and carries no code in front, unlike the backend's refusals.
    auto invalid = Set(a, record, "{not json");
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->error, "Invalid JSON for " + record);
}

TEST_P(CloudClientTest, ASubscriptionHearsTheValueNowAndEveryChange) {
    Platform::CloudClient& a = Client("a");
    User me = SignIn(a);
    const std::string record = "players/" + me.uid;
    std::vector<std::string> heard;
    Platform::SubscriptionId id = a.database().Subscribe(record, [&](const DataSnapshot& s) {
        heard.push_back(s.GetRawJsonValue());
    });
    // The first value is awaited before anything is written. A write made earlier could be what
    // the subscription hears first, and the counts below would be off by one.
    ASSERT_TRUE(PumpUntil(queue, [&] { return heard.size() == 1; }));
    EXPECT_EQ(heard[0], "null");

    ASSERT_TRUE(Set(a, record, R"({"n":"Nova","g":5})")->Succeeded());
    ASSERT_TRUE(PumpUntil(queue, [&] { return heard.size() == 2; }));
    // Compared as parsed JSON, since the order of the keys in the text does not matter.
    EXPECT_EQ(json::parse(heard[1]), json::parse(R"({"n":"Nova","g":5})"));

    // A partial update below, and one above that touches the record.
    ASSERT_TRUE(Await<Answer<Unit>>(queue, [&](auto done) {
        // Two paths in one update make one report, not two, and it carries the whole record: g is
        // replaced, cm is added and n is kept.
        a.database().UpdateChildren(record, {{"g", "6"}, {"cm/m1/s", "3"}}, done);
    })->Succeeded());
    ASSERT_TRUE(PumpUntil(queue, [&] { return heard.size() == 3; }));
    EXPECT_EQ(json::parse(heard[2]), json::parse(R"({"n":"Nova","g":6,"cm":{"m1":{"s":3}}})"));
    // Written to a child of the subscribed path; the listener still hears the record as a whole,
    // now without cm.
    ASSERT_TRUE(Set(a, record + "/cm", "null")->Succeeded());
    ASSERT_TRUE(PumpUntil(queue, [&] { return heard.size() == 4; }));
    EXPECT_EQ(json::parse(heard[3]), json::parse(R"({"n":"Nova","g":6})"));

    a.database().Unsubscribe(id);
    ASSERT_TRUE(Set(a, record + "/g", "7")->Succeeded());
    // The flush and the drain give a late report the chance to be delivered, so the unchanged
    // count of 4 is not just a test that looked too soon.
    a.Flush();
    queue.Drain();
    EXPECT_EQ(heard.size(), 4u) << "nothing after the end";

    // A path the reader may not read is refused, once.
    std::vector<std::string> refusals;
    // Subscribing to the parent of the records asks for the whole table. The refusal goes to the
    // second callback, and the first must not be called.
    a.database().Subscribe("players", [&](const DataSnapshot&) { ADD_FAILURE() << "heard the whole table"; },
                           [&](const std::string& why) { refusals.push_back(why); });
    ASSERT_TRUE(PumpUntil(queue, [&] { return !refusals.empty(); }));
    EXPECT_EQ(refusals[0].rfind("PERMISSION_DENIED", 0), 0u) << refusals[0];
}

TEST_P(CloudClientTest, TransactionsOfTwoGamesAtOnceLoseNoIncrement) {
    Platform::CloudClient& a = Client("a");
    Platform::CloudClient& b = Client("b");
    SignIn(a);
    SignIn(b);
    // Works from the value it is handed and keeps no state, so it is right however often a
    // transaction runs it. An absent value comes as the text "null" and becomes 1.
    auto increment = [](const std::string& current) -> std::optional<std::string> {
        return std::to_string(current == "null" ? 1 : std::stoll(current) + 1);
    };
    constexpr int kEach = 15;
    // The callbacks hold both counters by reference, so the test waits until all 30 have answered
    // before it goes on.
    int answered = 0, succeeded = 0;
    // All the transactions are started before any is awaited, and the two games take turns, so
    // both are after the same value at once.
    for (int i = 0; i < kEach; ++i)
        for (Platform::CloudClient* c : {&a, &b})
            c->database().RunTransaction("analytics/58/sessions/1", increment, [&](const Answer<DataSnapshot>& r) {
                ++answered;
                succeeded += r.Succeeded();
            });
    ASSERT_TRUE(PumpUntil(queue, [&] { return answered == 2 * kEach; }, 30));
    EXPECT_EQ(succeeded, 2 * kEach);
    auto total = Get(a, "analytics/58/sessions/1");
    ASSERT_TRUE(total && total->Succeeded());
    // Counting starts from nothing, so 2 x 15 increments must end at exactly 30; two that started
    // from the same value and were both stored would leave less.
    EXPECT_EQ(total->value.AsNumber(), 2 * kEach);

    // An update that gives up leaves the value alone.
    auto aborted = Await<Answer<DataSnapshot>>(queue, [&](auto done) {
        // Returning nothing cancels the transaction: the answer is canceled, not faulted, as no
        // one refused it.
        a.database().RunTransaction("analytics/58/sessions/1", [](const std::string&) { return std::nullopt; }, done);
    });
    ASSERT_TRUE(aborted);
    EXPECT_TRUE(aborted->IsCanceled());
    // The rules allow one more only.
    auto jump = Await<Answer<DataSnapshot>>(queue, [&](auto done) {
        // A step from 30 to 1000 is refused by the backend. The increments above pass under the
        // same rule because each adds 1.
        a.database().RunTransaction("analytics/58/sessions/1", [](const std::string&) { return "1000"; }, done);
    });
    ASSERT_TRUE(jump);
    EXPECT_TRUE(jump->IsFaulted());
    EXPECT_EQ(jump->error.rfind("PERMISSION_DENIED", 0), 0u) << jump->error;
}

TEST_P(CloudClientTest, AccountsLinkUnlinkSignInWithTheLinkAndAreDeleted) {
    Platform::CloudClient& a = Client("a");
    int changes = 0;
    // Subscribed before the sign-in, which is the first change counted.
    a.auth().StateChanged.Subscribe([&] { ++changes; });
    User first = SignIn(a);
    EXPECT_EQ(changes, 1);
    // Gives the raw answer and checks nothing itself, since some of the links below are meant to
    // fail.
    auto link = [&](Platform::CloudClient& c, const std::string& name) {
        return *Await<Answer<User>>(queue, [&](auto done) {
            c.auth().LinkWithCredential({Platform::kGoogleProviderId, DevIdToken(name)}, done);
        });
    };
    Answer<User> linked = link(a, "alice");
    ASSERT_TRUE(linked.Succeeded()) << linked.error;
    // Linking turns the anonymous account into a lasting one under the same uid, so the records
    // stored under that uid stay the player's.
    EXPECT_EQ(linked.value.uid, first.uid);
    EXPECT_EQ(linked.value.providers, std::vector<std::string>{"google.com"});
    EXPECT_FALSE(a.auth().CurrentUser()->isAnonymous);
    EXPECT_EQ(link(a, "bob").error.rfind("ALREADY_EXISTS", 0), 0u) << "one Google link per account";
    auto forged = Await<Answer<User>>(queue, [&](auto done) {
        a.auth().LinkWithCredential({Platform::kGoogleProviderId, "not.a.token"}, done);
    });
    // A token that cannot be verified is UNAUTHENTICATED, while a valid one that clashes with a
    // link is ALREADY_EXISTS, so the caller can tell a bad login from a taken account.
    EXPECT_EQ(forged->error.rfind("UNAUTHENTICATED", 0), 0u) << forged->error;

    // On another device: the link fails (the Google account is taken), signing in with it gives the
    // first account.
    Platform::CloudClient& b = Client("b");
    User second = SignIn(b);
    EXPECT_NE(second.uid, first.uid);
    EXPECT_EQ(link(b, "alice").error.rfind("ALREADY_EXISTS", 0), 0u);
    auto switched = Await<Answer<User>>(queue, [&](auto done) {
        b.auth().SignInWithCredential({Platform::kGoogleProviderId, DevIdToken("alice")}, done);
    });
    ASSERT_TRUE(switched && switched->Succeeded()) << switched->error;
    // From here on both clients are signed in to the first account, which the last check of this
    // test relies on.
    EXPECT_EQ(b.auth().CurrentUser()->uid, first.uid);

    auto named = Await<Answer<Unit>>(queue, [&](auto done) { a.auth().UpdateDisplayName("Nova", done); });
    ASSERT_TRUE(named && named->Succeeded()) << named->error;
    EXPECT_EQ(a.auth().CurrentUser()->displayName, "Nova");
    auto unlinked = Await<Answer<User>>(queue, [&](auto done) { a.auth().Unlink(Platform::kGoogleProviderId, done); });
    ASSERT_TRUE(unlinked && unlinked->Succeeded()) << unlinked->error;
    EXPECT_TRUE(a.auth().CurrentUser()->providers.empty());
    // A second unlink is refused with NOT_FOUND; it does not pass as a success with nothing to do.
    auto again = Await<Answer<User>>(queue, [&](auto done) { a.auth().Unlink(Platform::kGoogleProviderId, done); });
    EXPECT_EQ(again->error.rfind("NOT_FOUND", 0), 0u) << again->error;

    // Taken just before the deletion, so the check does not depend on how many changes the link,
    // the name and the unlink reported.
    int before = changes;
    auto deleted = Await<Answer<Unit>>(queue, [&](auto done) { a.auth().DeleteUser(done); });
    ASSERT_TRUE(deleted && deleted->Succeeded()) << deleted->error;
    EXPECT_FALSE(a.auth().CurrentUser());
    EXPECT_EQ(changes, before + 1);
    // The deletion also removes the session file, or the next run would start with an account that
    // is gone. The two kinds keep it at different paths.
    EXPECT_FALSE(std::filesystem::exists(folder / (GetParam() == Kind::Remote ? "a/account" : "a_account")));
    // The other device still speaks for the deleted account: its next call finds it gone.
    auto orphan = Set(b, "players/" + first.uid + "/n", "\"Ghost\"");
    ASSERT_TRUE(orphan);
    EXPECT_TRUE(orphan->IsFaulted());
}

TEST_P(CloudClientTest, TheSessionIsKeptForTheNextRunInAFileOnlyItsOwnerReads) {
    std::string uid;
    std::filesystem::path file;
    {
        Platform::CloudClient& a = Client("a");
        uid = SignIn(a).uid;
        // Ends the first run: the client goes, and with it the embedded backend's hold on its
        // file, so Client can open it again below. The reference a is dead from here, hence the
        // inner scope.
        clients.clear();
        file = GetParam() == Kind::Remote ? folder / "a" / "account" : folder / "a_account";
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask leaves the permission bits: 0600 is read and write for the owner and nothing for
    // anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string kept = ReadAll(file);
    // The file holds what is needed to ask for a new ID token, not the ID token.
    EXPECT_EQ(kept.find("idToken"), std::string::npos) << "the ID token stays in memory";
    EXPECT_NE(kept.find("refreshToken"), std::string::npos);

    Platform::CloudClient& again = Client("a");
    ASSERT_TRUE(again.auth().CurrentUser());
    EXPECT_EQ(again.auth().CurrentUser()->uid, uid) << "signed in from the start";
    // The write shows that the restored session works with the backend; a uid read from the file
    // alone would not prove that.
    auto written = Set(again, "players/" + uid + "/n", "\"Back\"");
    ASSERT_TRUE(written && written->Succeeded()) << written->error;

    again.auth().SignOut();
    EXPECT_FALSE(again.auth().CurrentUser());
    // The file is looked for after the flush, so work left over from the sign-out is done by then.
    again.Flush();
    EXPECT_FALSE(std::filesystem::exists(file));
    auto refused = Set(again, "players/" + uid + "/n", "\"Nobody\"");
    EXPECT_TRUE(refused->IsFaulted());

    // A damaged session file is an error line, and nobody is signed in.
    clients.clear();
    // Well-formed JSON with a number where the token's text belongs, so the check has to cover the
    // type of the field and not just the parsing.
    WriteAll(file, "{\"refreshToken\": 3}");
    Platform::CloudClient& damaged = Client("a");
    EXPECT_FALSE(damaged.auth().CurrentUser());
}

TEST_P(CloudClientTest, FunctionsAnswerTheirResultOrTheirRefusal) {
    Platform::CloudClient& a = Client("a");
    User me = SignIn(a);
    json push = {{"player", {{"pid", me.uid}, {"s", 40}, {"t", 12.5}, {"sid", 21}}}, {"country", "global"},
                 {"cloudFairIndex", 1}, {"playerCountry", "NL"}, {"playerNickname", "Nova"}};
    auto pushed = Await<Answer<std::string>>(queue, [&](auto done) { a.functions().Call("pushPlayer", push.dump(), done); });
    ASSERT_TRUE(pushed && pushed->Succeeded()) << pushed->error;
    // On an empty board the player has no earlier place, which is told as -1, and the new one is
    // 0, since places count from 0.
    EXPECT_EQ(json::parse(pushed->value), json::parse(R"({"prevIndex":-1,"notSoGoodResultIndex":0,"newIndex":0})"));

    struct Case {
        // The error is the start of the text expected, either a code or the client's own message.
        std::string name, data, error;
    } cases[] = {
        {"noSuchFunction", "{}", "NOT_FOUND"},
        {"service_GetPlayersNum", "{}", "PERMISSION_DENIED"},
        {"pushPlayer", R"({"player":{"pid":"someone-else","s":1,"t":1},"country":"global","cloudFairIndex":1})",
         "PERMISSION_DENIED"},
        {"pushPlayer", "[1,2", "Invalid JSON for pushPlayer"},
    };
    for (const Case& c : cases) {
        auto answer = Await<Answer<std::string>>(queue, [&](auto done) { a.functions().Call(c.name, c.data, done); });
        ASSERT_TRUE(answer) << c.name;
        EXPECT_TRUE(answer->IsFaulted()) << c.name;
        EXPECT_EQ(answer->error.rfind(c.error, 0), 0u) << c.name << ": " << answer->error;
    }
    // After the row of refusals the same client must still get through to the backend.
    auto health = Await<Answer<Unit>>(queue, [&](auto done) { a.Ping(done); });
    EXPECT_TRUE(health && health->Succeeded());
}

// Runs the whole suite once per kind and puts the kind's name at the end of each test's name.
INSTANTIATE_TEST_SUITE_P(Backends, CloudClientTest, ::testing::Values(Kind::Embedded, Kind::Remote),
                         [](const auto& info) { return info.param == Kind::Embedded ? "Embedded" : "Remote"; });

// The client comes back null, so a caller can test for it and go on without a backend.
TEST(EmbeddedBackendTest, AFolderThatCannotHoldTheBackendIsAReasonNotACrash) {
    std::filesystem::path folder = TempDir("embedded_unusable");
    std::filesystem::create_directories(folder / "backend.db");  // a folder where the file goes
    Engine::MainThreadQueue queue;
    EXPECT_FALSE(EmbeddedClient(queue, folder));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Testing
