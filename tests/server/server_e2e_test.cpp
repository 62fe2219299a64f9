// velorin-server on a free loopback port, driven over HTTP: health, accounts, the database and its
// rules, event streams, ETags, pushes, a clean stop, a kill and restart, and what it refuses to start on.
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/e2e/run_program.h"
#include "tests/server/server_process.h"

namespace Testing {
namespace {

using nlohmann::json;

// Runs the real server binary in a child process and talks to it as a client would, over HTTP on a
// port the system picks. Each test has its own folder for the database and key file, calls
// StartServer first, and then works through the shared client, with Call for functions and Stream
// for event streams on separate threads. Tests that inspect the log or the files on disk stop the
// process and wait for it first, because only then are both complete.
class ServerE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests do not share a database.
        folder = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        db = (folder / "velorin.db").string();
        keyFile = (folder / "maintainer.key").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::vector<std::string> Args(std::vector<std::string> more = {}) {
        // Port 0 lets the system choose a free port, which StartServer reads back through
        // server.Port(). The keep-alive interval is kept small because the stream test waits only
        // about five seconds to hear one.
        std::vector<std::string> args = {"--db", db, "--listen", "127.0.0.1:0", "--maintainer-key", keyFile,
                                         "--keep-alive", "1"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    void StartServer(std::vector<std::string> more = {}) {
        ASSERT_TRUE(server.Start(VELORIN_SERVER, Args(std::move(more)))) << server.Output();
        // The client can only be made now, as the port is unknown until Start has returned.
        client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
        client->set_read_timeout(5);
    }
    httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }
    // A new anonymous account: its id and token.
    std::pair<std::string, std::string> SignUp() {
        auto r = client->Post("/auth/anonymous", "", "application/json");
        EXPECT_TRUE(r && r->status == 200);
        json session = json::parse(r->body);
        return {session["user"]["uid"], session["idToken"]};
    }
    // Wraps the arguments as {"data": ...} and returns the whole reply, so callers pick "result"
    // or "error" themselves. An empty token sends no Authorization header at all, which is how an
    // anonymous caller is played. Without a reply it returns a null value, and the comparisons
    // that follow then fail.
    json Call(const std::string& function, const json& data, const std::string& token = "") {
        auto r = client->Post(("/functions/" + function).c_str(), token.empty() ? httplib::Headers{} : Bearer(token),
                              json{{"data", data}}.dump(), "application/json");
        EXPECT_TRUE(r) << function;
        return r ? json::parse(r->body) : json();
    }
    // Listens to the events of a database path on a connection of its own until receive says stop.
    std::thread Stream(const std::string& token, const std::string& path, std::function<bool(const char*, size_t)> receive) {
        // The token, path and callback are copied into the thread, so the caller's strings may go
        // away. Whatever the callback captures by reference must still live until the thread is
        // joined.
        return std::thread([this, token, path, receive] {
            // A connection of its own is needed because Get blocks for as long as the stream stays
            // open; the shared client remains free for the writes that cause events.
            httplib::Client streaming("127.0.0.1", server.Port());
            streaming.set_read_timeout(20);
            httplib::Headers headers = Bearer(token);
            headers.emplace("Accept", "text/event-stream");
            streaming.Get(path.c_str(), headers, receive);
        });
    }
    // Reads the first line of the file whose path was passed to the server. Nothing in this
    // fixture writes that file, so call it only after StartServer.
    std::string MaintainerKey() {
        std::string key;
        std::getline(std::ifstream(keyFile), key);
        return key;
    }

    std::filesystem::path folder;
    std::string db, keyFile;
    ServerProcess server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(ServerE2eTest, ServesHealthAccountsTheDatabaseAndFunctions) {
    StartServer({"--dev-identity", (folder / "dev").string()});
    auto health = client->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(json::parse(health->body)["status"], "ok");

    auto [alice, aliceToken] = SignUp();
    auto [bob, bobToken] = SignUp();
    std::string record = "/db/players/" + alice + ".json";
    auto written = client->Patch(record.c_str(), Bearer(aliceToken), R"({"n": "Alice", "tk": "t", "lo": {".sv": "timestamp"}})",
                                 "application/json");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->status, 200) << written->body;
    // Bob is signed in with a valid token, so the answer is 403 for lack of permission and not a
    // complaint about his identity.
    auto hijack = client->Patch(record.c_str(), Bearer(bobToken), R"({"n": "Mallory"})", "application/json");
    EXPECT_EQ(hijack->status, 403);
    EXPECT_EQ(json::parse(hijack->body)["error"]["status"], "PERMISSION_DENIED");
    json seenByBob = json::parse(client->Get(record.c_str(), Bearer(bobToken))->body);
    EXPECT_EQ(seenByBob["n"], "Alice");
    EXPECT_FALSE(seenByBob.contains("tk"));
    // The placeholder object sent for lo must have been replaced by a number before it was stored.
    EXPECT_TRUE(seenByBob["lo"].is_number_integer());

    // Conditional writes: the ETag of a read, then a write that must still match it.
    httplib::Headers etagged = Bearer(aliceToken);
    // The ETag is asked for with this header on the read.
    etagged.emplace("X-Velorin-ETag", "true");
    auto read = client->Get(("/db/players/" + alice + "/n.json").c_str(), etagged);
    std::string etag = read->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    httplib::Headers ifMatch = Bearer(aliceToken);
    ifMatch.emplace("If-Match", etag);
    // This write matches the tag and changes the value to "Ally", which makes the same tag stale
    // for the next one.
    EXPECT_EQ(client->Put(("/db/players/" + alice + "/n.json").c_str(), ifMatch, R"("Ally")", "application/json")->status, 200);
    auto stale = client->Put(("/db/players/" + alice + "/n.json").c_str(), ifMatch, R"("Al")", "application/json");
    EXPECT_EQ(stale->status, 412);
    // A 412 carries the current value and its ETag, so a client can retry without another read.
    EXPECT_EQ(stale->body, R"("Ally")");
    EXPECT_FALSE(stale->get_header_value("ETag").empty());

    // Places come back from pushes, and the board reads in the same order.
    auto push = [&](const std::string& uid, const std::string& token, int score) {
        return Call("pushPlayer", {{"player", {{"pid", uid}, {"s", score}, {"t", 30.5}, {"sid", 21}}},
                                   {"country", "global"}, {"cloudFairIndex", 1}, {"playerCountry", "NO"},
                                   {"playerNickname", "x"}}, token)["result"];
    };
    // Places count from 0 and a prevIndex of -1 means no earlier place. Alice's 100 takes place 0,
    // bob's 200 then takes it and moves her to 1, so her push of 50 finds prevIndex 1 and leaves
    // her there.
    EXPECT_EQ(push(alice, aliceToken, 100), (json{{"prevIndex", -1}, {"notSoGoodResultIndex", 0}, {"newIndex", 0}}));
    EXPECT_EQ(push(bob, bobToken, 200), (json{{"prevIndex", -1}, {"notSoGoodResultIndex", 0}, {"newIndex", 0}}));
    EXPECT_EQ(push(alice, aliceToken, 50), (json{{"prevIndex", 1}, {"notSoGoodResultIndex", 1}, {"newIndex", 1}}));
    json board = Call("getRating", {{"pid", alice}, {"country", "global"}, {"cloudFairIndex", 1}})["result"];
    EXPECT_EQ(board["list"][0]["pid"], bob);
    EXPECT_EQ(board["player"]["index"], 1);
    // Alice's valid token with bob's pid: a player may not push in another's name.
    json refused = Call("pushPlayer", {{"player", {{"pid", bob}, {"s", 1}, {"t", 1}}}, {"country", "global"},
                                       {"cloudFairIndex", 1}}, aliceToken);
    EXPECT_EQ(refused["error"]["status"], "PERMISSION_DENIED");
    // No arguments are sent, yet the reply is about the token.
    EXPECT_EQ(Call("pushPlayer", {}, "forged.token.here")["error"]["status"], "UNAUTHENTICATED");
    EXPECT_EQ(Call("service_GetPlayersNum", {}, aliceToken)["error"]["status"], "PERMISSION_DENIED");
    // The maintainer key travels as a bearer token like any other. The count is 1 because only
    // alice has written a record under players.
    EXPECT_EQ(Call("service_GetPlayersNum", {}, MaintainerKey())["result"], 1) << "bob pushed but wrote no record";

    // The development identity signs a name in as a Google account.
    ProgramResult token = RunProgram(VELORIN_SERVER, {"--dev-identity", (folder / "dev").string(), "--sign-in-token", "nova"});
    ASSERT_EQ(token.exitCode, 0) << token.output;
    json credential = {{"provider", "google.com"}, {"idToken", token.Lines().at(0)}};
    auto signedIn = client->Post("/auth/signin", credential.dump(), "application/json");
    ASSERT_EQ(signedIn->status, 200) << signedIn->body;
    EXPECT_EQ(json::parse(signedIn->body)["user"]["providers"], json::array({"google.com"}));

    // Stop and wait before reading the log: Wait also joins the thread that collects the output,
    // so the searches below see all of it. That matters most for the two that expect to find
    // nothing.
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    std::string log = server.Output();
    EXPECT_NE(log.find("[Http] GET /health 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("[Http] PATCH /db/players/" + alice + ".json 200 "), std::string::npos);
    EXPECT_EQ(log.find(aliceToken), std::string::npos) << "tokens never reach the log";
    EXPECT_EQ(log.find(MaintainerKey()), std::string::npos);
}

TEST_F(ServerE2eTest, EventStreamsCarryPutsPatchesAndKeepAlives) {
    StartServer();
    auto signedUp = SignUp();
    const std::string alice = signedUp.first, token = signedUp.second;
    std::string record = "/db/players/" + alice + ".json";
    std::mutex mutex;
    std::string received;
    std::atomic<bool> done{false};
    // The callback runs on the listener thread, hence the lock around received and the atomic
    // flag. Returning false makes the client drop the connection, which ends the thread.
    std::thread listener = Stream(token, record, [&](const char* data, size_t size) {
        std::lock_guard lock(mutex);
        received.append(data, size);
        return !done.load();
    });
    // Polls for about five seconds (500 waits of 10 ms) and searches everything received since the
    // start, so it proves that an event arrived but not in which order.
    auto heard = [&](const std::string& text) {
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard lock(mutex);
                if (received.find(text) != std::string::npos) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    // The first event is the current state, null for a record not yet written. Waiting for it
    // before the patch makes sure the stream is open; otherwise the name could arrive within this
    // first put instead of as a patch event.
    EXPECT_TRUE(heard("event: put\ndata: {\"path\":\"/\",\"data\":null}\n\n"));
    client->Patch(record.c_str(), Bearer(token), R"({"n": "Alice"})", "application/json");
    EXPECT_TRUE(heard("event: patch\ndata: {\"path\":\"/\",\"data\":{\"n\":\"Alice\"}}\n\n"));
    client->Put(("/db/players/" + alice + "/a.json").c_str(), Bearer(token), R"("7")", "application/json");
    // Paths in events are relative to the listened record, so a write to its child a is reported
    // as "/a".
    EXPECT_TRUE(heard("event: put\ndata: {\"path\":\"/a\",\"data\":\"7\"}\n\n"));
    EXPECT_TRUE(heard("event: keep-alive\ndata: null\n\n"));
    // The flag is only looked at when data arrives, so it is set first and one more write follows
    // to wake the callback.
    done = true;
    client->Put(("/db/players/" + alice + "/a.json").c_str(), Bearer(token), R"("8")", "application/json");
    listener.join();

    httplib::Headers denied{{"Accept", "text/event-stream"}};
    EXPECT_EQ(client->Get("/db/players.json", denied)->status, 403) << "a stream is refused like a read";
}

TEST_F(ServerE2eTest, SigtermEndsStreamsFinishesRequestsAndClosesTheDatabase) {
    StartServer();
    auto signedUp = SignUp();
    const std::string alice = signedUp.first, token = signedUp.second;
    std::atomic<bool> opened{false};
    std::thread listener = Stream(token, "/db/players/" + alice + ".json", [&](const char*, size_t) {
        opened = true;
        // Never ends the stream from this side, so the join below can return only once the server
        // has closed it.
        return true;
    });
    // Waits up to about five seconds for the first event; a signal sent earlier might find no open
    // stream to end.
    for (int i = 0; i < 500 && !opened; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(opened);
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(10), 0) << server.Output();
    listener.join();  // the stream ended with the server
    std::string log = server.Output();
    EXPECT_NE(log.find("[Server] Stopping (SIGTERM)"), std::string::npos) << log;
    EXPECT_NE(log.find("[Http] GET /db/players/" + alice + ".json 200"), std::string::npos) << "the stream was answered";
    EXPECT_NE(log.find("[Server] Stopped"), std::string::npos);
    // SQLite removes the write-ahead log when the last connection closes cleanly, so a leftover
    // file would mean the database was not closed properly.
    EXPECT_FALSE(std::filesystem::exists(db + "-wal")) << "the database was closed, its log folded in";
}

// Alternates database writes and pushes, counting only those answered with success, and then kills
// the process without warning. SIGKILL cannot be handled, so nothing held back for a tidy shutdown
// would survive.
TEST_F(ServerE2eTest, AfterAKillARestartHasEverythingThatWasConfirmed) {
    StartServer();
    auto [alice, token] = SignUp();
    int confirmed = 0;
    for (int i = 0; i < 200; ++i) {
        auto r = client->Put(("/db/players/" + alice + "/k" + std::to_string(i) + ".json").c_str(), Bearer(token),
                             std::to_string(i), "application/json");
        if (r && r->status == 200) ++confirmed;
        json push = Call("pushPlayer", {{"player", {{"pid", alice}, {"s", i}, {"t", 1}}}, {"country", "daily"},
                                        {"cloudFairIndex", 1}}, token);
        // Alice is the only player on this board, so each push must leave her at place 0.
        ASSERT_EQ(push["result"]["newIndex"], 0);
    }
    ASSERT_EQ(confirmed, 200);
    server.Signal(SIGKILL);
    // A process ended by a signal is reported as 128 plus its number, here 128 + 9 = 137.
    EXPECT_EQ(server.Wait(), 128 + SIGKILL);

    ServerProcess again;
    // The same arguments reopen the same database, but port 0 may give a different port, so a new
    // client is needed as well.
    ASSERT_TRUE(again.Start(VELORIN_SERVER, Args())) << again.Output();
    httplib::Client restarted("127.0.0.1", again.Port());
    // The token was issued before the kill, so a 200 also shows that the session was stored on
    // disk.
    auto r = restarted.Get(("/db/players/" + alice + ".json").c_str(), Bearer(token));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << "the session outlived the kill: " << r->body;
    json record = json::parse(r->body);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(record["k" + std::to_string(i)], i);
    auto board = restarted.Post("/functions/getRating", R"({"data": {"country": "daily", "cloudFairIndex": 1}})",
                                "application/json");
    // The scores pushed were 0 to 199, so the last confirmed one must head the list.
    EXPECT_EQ(json::parse(board->body)["result"]["list"][0]["s"], 199);
    again.Signal(SIGINT);
    EXPECT_EQ(again.Wait(), 0);
    EXPECT_NE(again.Output().find("[Server] Stopping (SIGINT)"), std::string::npos);
}

TEST_F(ServerE2eTest, RefusesToStartWithoutItsPortOrItsDatabase) {
    StartServer();
    std::string taken = "127.0.0.1:" + std::to_string(server.Port());
    // A different database file, so that the occupied port is the only reason to fail. The next
    // run does the reverse, with a free port and the database already held.
    ProgramResult second = RunProgram(VELORIN_SERVER, {"--db", (folder / "other.db").string(), "--listen", taken});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.output.find("cannot listen on " + taken), std::string::npos) << second.output;

    ProgramResult shared = RunProgram(VELORIN_SERVER, {"--db", db, "--listen", "127.0.0.1:0"});
    EXPECT_EQ(shared.exitCode, 1);
    EXPECT_NE(shared.output.find("in use"), std::string::npos) << shared.output;

    // 8192 bytes of plain text, a file that opens normally but is no SQLite database.
    std::ofstream(folder / "garbage.db") << std::string(8192, 'g');
    struct Case {
        std::string db, expected;
    } cases[] = {
        {folder.string(), "Cannot open the database"},
        {(folder / "garbage.db").string(), "not a database"},
        {(folder / "no" / "such" / "folder.db").string(), "Cannot open the database"},
    };
    for (auto& c : cases) {
        ProgramResult r = RunProgram(VELORIN_SERVER, {"--db", c.db, "--listen", "127.0.0.1:0"});
        EXPECT_EQ(r.exitCode, 1) << c.db;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
    // A usage error exits with 2, apart from the 1 of a failed start. The message is about
    // --listen although --db is absent too.
    ProgramResult usage = RunProgram(VELORIN_SERVER, {"--listen", "nowhere"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.output.find("--listen takes HOST:PORT"), std::string::npos) << usage.output;
    ProgramResult help = RunProgram(VELORIN_SERVER, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("Usage: velorin-server --db FILE"), std::string::npos);
}

TEST_F(ServerE2eTest, OversizedAndMalformedRequestsAreAnsweredAndTheServerGoesOn) {
    StartServer();
    // 2 << 20 is 2,097,152 characters, plus two quotes: valid JSON, sent by the maintainer to a
    // path the rules let it write, so that size is the only ground for refusal.
    std::string big = "\"" + std::string(2 << 20, 'x') + "\"";
    auto tooLarge = client->Put("/db/balance/x.json", httplib::Headers{{"Authorization", "Bearer " + MaintainerKey()}},
                                big, "application/json");
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->status, 413);
    EXPECT_EQ(json::parse(tooLarge->body)["error"]["status"], "INVALID_ARGUMENT");
    auto malformed = client->Post("/functions/getRating", "{\"data\": ", "application/json");
    EXPECT_EQ(malformed->status, 400);
    // 200,000 nested arrays would exhaust the stack of a parser that recurses without a limit; the
    // server must answer 400 instead of crashing.
    auto deep = client->Post("/functions/getRating", std::string(200000, '['), "application/json");
    EXPECT_EQ(deep->status, 400);
    EXPECT_EQ(client->Get("/no/such/thing")->status, 404);
    // Shows that the process is still alive and serving after all of the above.
    EXPECT_EQ(client->Get("/health")->status, 200);
}

}  // namespace
}  // namespace Testing
