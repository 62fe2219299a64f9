// The client of velorin-server where the network makes trouble: tokens that expire or are refused, a
// server killed in the middle of calls or one that never answers, and answers that are not what they
// should be. Every call ends with an answer, and a failure says why.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/log.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/database.h"
#include "platform/cloud/functions.h"
#include "platform/http_url.h"
#include "tests/platform/cloud_fixture.h"
#include "tests/support/test_support.h"

namespace Testing {
namespace {

using nlohmann::json;
using Platform::Answer;
using Platform::DataSnapshot;
using Platform::Unit;
using Platform::User;

// Gives each test a data folder, the queue its answers arrive on and a place for the client. The
// tests start their own server and then build the client for its URL, so that a server can be
// killed and started again under a client that lives on.
class HttpLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name of the running test is part of the folder name, so the tests of this fixture do
        // not share their files.
        folder = TempDir(std::string("http_link_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        // The client was given the folder, so it has to be gone before the folder is removed.
        client.reset();
        std::filesystem::remove_all(folder);
    }
    // Pumps the queue until the sign-in has its answer. A failure is recorded without ending the
    // test, and with no answer at all the caller gets an empty User.
    User SignIn() {
        auto a = Await<Answer<User>>(queue, [&](auto done) { client->auth().SignInAnonymously(done); });
        EXPECT_TRUE(a && a->Succeeded()) << (a ? a->error : "no answer");
        return a ? a->value : User{};
    }
    // The value is raw JSON, so a text brings its own quotes: "\"First\"" and not "First". The
    // result is empty when no answer came, which callers test before they look inside.
    std::optional<Answer<Unit>> Set(const std::string& path, const std::string& value) {
        return Await<Answer<Unit>>(queue, [&](auto done) { client->database().SetValue(path, value, done); });
    }

    std::filesystem::path folder;
    Engine::MainThreadQueue queue;
    // Declared after the queue it is built with, so that it is destroyed before the queue even
    // without TearDown.
    std::unique_ptr<Platform::CloudClient> client;
};

// The requests the server logged ("[Http] PUT /db/a.json 200 1.5 ms") with that method (any when empty),
// a path that starts so and that status.
int Logged(const TestServer& server, const std::string& method, const std::string& path, int status) {
    // Works on a copy of the output, which is read anew at each call, so two calls in a row can
    // give different counts while the server is still logging.
    std::istringstream lines(server.Output());
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag, m, p;
        int s = 0;
        // Other lines of the server drop out because the four reads fail or the tag differs. From
        // the example above come the tag, PUT, /db/a.json and 200; the duration is left unread. An
        // empty path is a prefix of every path and so matches them all.
        if (words >> tag >> m >> p >> s && tag == "[Http]" && (method.empty() || m == method) && p.starts_with(path) &&
            s == status)
            ++n;
    }
    return n;
}

// The server logs a request after it has answered it, and the test reads its output on a thread of its
// own: an answer in hand is not yet a line in Output(). Waits until the server has logged that many.
bool AwaitLogged(const TestServer& server, const std::string& method, const std::string& path, int status, int count) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // More lines than asked for also end the wait. A test that needs an exact number therefore
    // calls Logged afterwards.
    while (Logged(server, method, path, status) < count) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST_F(HttpLinkTest, ATokenIsRenewedBeforeItExpiresAndOnceWhenTheServerRefusesIt) {
    TestServer server(folder);
    ASSERT_TRUE(server.Start()) << server.Output();
    // This client is kept across the restart below and carries the first server's token to the
    // second one, which is what gets it refused.
    client = RemoteClient(queue, server.Url(), folder);
    User me = SignIn();
    const std::string name = "players/" + me.uid + "/n";
    // The server logs the escaped request path, not the database path, so the counts below need
    // the same form.
    const std::string target = Platform::DatabaseTarget(name);
    ASSERT_TRUE(Set(name, "\"First\"")->Succeeded());

    // A server that signs with a new secret refuses the token it has not made: renewed once, then the call
    // goes through. The first server's token has most of its hour left, so however long the restart takes,
    // nothing renews it before it is refused.
    server.Kill();
    WriteAll(folder / "other.secret", std::string(64, 'a'));
    ASSERT_TRUE(server.Start({"--secret", (folder / "other.secret").string(), "--token-lifetime", "6"}))
        << server.Output();
    auto refused = Set(name, "\"Again\"");
    ASSERT_TRUE(refused && refused->Succeeded()) << refused->error;
    // One connection carries the calls one after another, so once the last is logged, so are those before.
    ASSERT_TRUE(AwaitLogged(server, "PUT", target, 200, 1)) << server.Output();
    // One refusal, then a renewal and the repeated call. A second 401 would mean that the old
    // token had been presented again.
    EXPECT_EQ(Logged(server, "PUT", target, 401), 1) << server.Output();
    EXPECT_EQ(Logged(server, "POST", "/auth/refresh", 200), 1) << "the new token is not renewed at once";

    // Within the last 2.5 s of its 6 the token is renewed before it is presented again.
    std::this_thread::sleep_for(std::chrono::milliseconds(3800));
    // The renewal window opens 6 - 2.5 = 3.5 s into the token's life. The sleep of 3.8 s passes
    // that by 0.3 s and leaves about 2.2 s before the token expires, so this call has to renew it
    // without first being refused.
    auto late = Set(name, "\"Late\"");
    ASSERT_TRUE(late && late->Succeeded()) << late->error;
    ASSERT_TRUE(AwaitLogged(server, "PUT", target, 200, 2)) << server.Output();
    EXPECT_EQ(Logged(server, "POST", "/auth/refresh", 200), 2) << server.Output();
    // With an empty method and path this counts the refusals of all requests; the only one is that
    // of the first token after the restart.
    EXPECT_EQ(Logged(server, "", "", 401), 1) << "never presented expired\n" << server.Output();
}

TEST_F(HttpLinkTest, AServerKilledInTheMiddleOfCallsFaultsThemAndIsHeardAgainWhenBack) {
    TestServer server(folder);
    ASSERT_TRUE(server.Start()) << server.Output();
    client = RemoteClient(queue, server.Url(), folder);
    User me = SignIn();
    const std::string record = "players/" + me.uid;
    std::vector<std::string> heard;
    client->database().Subscribe(record, [&](const DataSnapshot& s) { heard.push_back(s.GetRawJsonValue()); });
    // The first snapshot proves that the stream is open, so the kill below really interrupts it.
    ASSERT_TRUE(PumpUntil(queue, [&] { return !heard.empty(); }));

    // Far more calls than can be answered before the kill, so that many are still waiting when the
    // server goes.
    constexpr int kCalls = 1000;
    int answered = 0, faulted = 0;
    std::string reason;
    for (int i = 0; i < kCalls; ++i)
        client->database().GetValue(record, [&](const Answer<DataSnapshot>& a) {
            ++answered;
            if (a.IsFaulted()) {
                ++faulted;
                reason = a.error;
            }
        });
    // Waits for a single answer only: the calls are then under way and the server dies with the
    // rest of them open.
    ASSERT_TRUE(PumpUntil(queue, [&] { return answered > 0; }));
    server.Kill();
    // Each call has to come back, whether with a value or as a fault; one that was lost in the
    // kill would keep the count below kCalls.
    ASSERT_TRUE(PumpUntil(queue, [&] { return answered == kCalls; }, 20)) << answered << " of " << kCalls;
    EXPECT_GT(faulted, 0);
    // Which text it is depends on the moment of the kill: a call may find nobody to connect to, or
    // lose its connection halfway. The variable holds the reason of the last fault only.
    EXPECT_TRUE(reason.find("cannot be reached") != std::string::npos || reason.find("broke off") != std::string::npos)
        << reason;

    ASSERT_TRUE(server.Start()) << server.Output();
    auto written = Set(record + "/n", "\"Back\"");
    ASSERT_TRUE(written && written->Succeeded()) << written->error;
    // Nothing subscribes a second time, so this value can only arrive if the client has opened the
    // stream again by itself. Only the last snapshot is compared, because others may come before
    // it.
    ASSERT_TRUE(PumpUntil(queue, [&] { return !heard.empty() && heard.back() == R"({"n":"Back"})"; }, 20))
        << "the stream opens again: " << (heard.empty() ? "" : heard.back());
}

TEST_F(HttpLinkTest, AServerThatNeverAnswersTimesOut) {
    // Takes the connection into its backlog and never says a word.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets bind pick a free one; getsockname then tells which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // No accept follows. The system completes the connection on its own, so the client gets as far
    // as sending its request and fails on the missing answer, not on the connection.
    ASSERT_EQ(::listen(listener, 8), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    // The port is kept in network byte order and has to be turned round before it is printed.
    std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    Platform::HttpLinkOptions quick;
    quick.answerSeconds = 0.3;
    client = RemoteClient(queue, url, folder, quick);
    auto start = std::chrono::steady_clock::now();
    auto read = Await<Answer<DataSnapshot>>(queue, [&](auto done) { client->database().GetValue("config/x", done); });
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsFaulted());
    EXPECT_NE(read->error.find("did not answer in time"), std::string::npos) << read->error;
    // The limit is 0.3 s; the bound of 5 s leaves room for a slow machine and still shows that the
    // wait was cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    client.reset();
    ::close(listener);

    // Nothing listens at all: at once.
    client = RemoteClient(queue, "http://127.0.0.1:1", folder);
    auto nobody = Await<Answer<User>>(queue, [&](auto done) { client->auth().SignInAnonymously(done); });
    ASSERT_TRUE(nobody);
    // The whole message is compared here, not a part of it, so the address with its port belongs
    // to the text.
    EXPECT_EQ(nobody->error, "the server at http://127.0.0.1:1 cannot be reached");
}

// A server that answers everything wrongly.
class BadServerTest : public HttpLinkTest {
protected:
    // The base comes first because it makes the folder that the client needs. The routes are all
    // set before the thread starts to serve, and the client is built last, when the port is known.
    void SetUp() override {
        HttpLinkTest::SetUp();
        // Makes a handler with a fixed answer. It captures by copy, since the arguments are gone
        // by the time a request calls it on a thread of the server.
        auto text = [](int status, std::string body, std::string type = "application/json") {
            return [=](const httplib::Request&, httplib::Response& res) {
                res.status = status;
                res.set_content(body, type.c_str());
            };
        };
        // Well-formed JSON, 100 arrays inside one another, so that only its depth can be the
        // reason for the refusal.
        std::string deep = std::string(100, '[') + std::string(100, ']');
        server.Get("/db/text.json", text(200, "not json"));
        server.Get("/db/deep.json", text(200, deep));
        // 100 << 10 is 102400 characters, with the quotes 102402 bytes, which is over the 65536
        // allowed below.
        server.Get("/db/huge.json", text(200, "\"" + std::string(100 << 10, 'x') + "\""));
        // A good value without an ETag header, which a transaction cannot do without.
        server.Get("/db/noetag.json", text(200, "1"));
        // Each connection gets one readable event with the value 1 and then one whose data is not
        // JSON, after which the stream ends.
        server.Get("/db/stream.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/event-stream", [](size_t, httplib::DataSink& sink) {
                std::string events = "event: put\ndata: {\"path\":\"/\",\"data\":1}\n\nevent: put\ndata: garbage\n\n";
                sink.write(events.data(), events.size());
                sink.done();
                return true;
            });
        });
        server.Put("/db/refused.json", text(412, "2"));
        server.Post("/functions/noResult", text(200, R"({"data":1})"));
        server.Post("/functions/list", text(200, "[1]"));
        server.Post("/functions/oddError", text(403, R"({"error":5})"));
        server.Post("/functions/gateway", text(502, "<html>bad gateway</html>", "text/html"));
        server.Post("/functions/wrongTypes", text(400, R"({"error":{"status":7,"message":["x"]}})"));
        // The body is plain and holds a proper result; only the header calls it gzip, so the fault
        // has to come from the header.
        server.Post("/functions/packed", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(R"({"result":1})", "application/json");
        });
        // The token is a number and the uid is empty, though the status is 200: a sign-in may not
        // be taken for good by its status alone.
        server.Post("/auth/anonymous", text(200, R"({"idToken":5,"user":{"uid":""}})"));
        server.Get("/health", text(200, R"({"status":"unwell"})"));
        // Binding before the thread starts makes the port known here, and a connection made before
        // the thread accepts waits in the backlog.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        Platform::HttpLinkOptions small;
        // 64 << 10 is 65536, the number the test expects to read in the reason for "huge".
        small.maxAnswerBytes = 64 << 10;
        // With the first and the longest wait equal, the pause between attempts stays at 0.05 s,
        // which keeps the stream test short.
        small.firstRetrySeconds = small.maxRetrySeconds = 0.05;
        client = RemoteClient(queue, "http://127.0.0.1:" + std::to_string(port), folder, small);
    }
    // The client goes first, so that no request or stream of its own is open when the server
    // stops. Stopping makes listen_after_bind return, and the join must follow, because destroying
    // a thread that is still joinable ends the program.
    void TearDown() override {
        client.reset();
        server.stop();
        thread.join();
        HttpLinkTest::TearDown();
    }
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

TEST_F(BadServerTest, EveryWrongAnswerIsAFaultThatSaysWhy) {
    // The reasons are parts of the messages, found anywhere in them. No route exists for
    // "missing", so httplib answers it with 404 by itself.
    struct Read {
        std::string path, reason;
    } reads[] = {
        {"text", "is not JSON"},
        {"deep", "is not JSON"},  // deeper than any document of the game
        {"huge", "larger than 65536 bytes"},
        {"missing", "NOT_FOUND: the server answered HTTP 404"},
    };
    for (const Read& r : reads) {
        auto a = Await<Answer<DataSnapshot>>(queue, [&](auto done) { client->database().GetValue(r.path, done); });
        ASSERT_TRUE(a) << r.path;
        EXPECT_TRUE(a->IsFaulted()) << r.path;
        EXPECT_NE(a->error.find(r.reason), std::string::npos) << r.path << ": " << a->error;
    }
    // Where the body holds no usable error, the reason is made from the HTTP status: {"error":5}
    // with 403 gives PERMISSION_DENIED, and a status and message of the wrong types with 400 give
    // INVALID_ARGUMENT.
    struct Call {
        std::string name, reason;
    } calls[] = {
        {"noResult", "holds no \"result\""},
        {"list", "holds no \"result\""},
        {"oddError", "PERMISSION_DENIED: the server answered HTTP 403"},
        {"gateway", "the server answered HTTP 502"},
        {"wrongTypes", "INVALID_ARGUMENT: the server answered HTTP 400"},
        {"packed", "compressed"},
    };
    for (const Call& c : calls) {
        auto a = Await<Answer<std::string>>(queue, [&](auto done) { client->functions().Call(c.name, "{}", done); });
        ASSERT_TRUE(a) << c.name;
        EXPECT_TRUE(a->IsFaulted()) << c.name;
        EXPECT_NE(a->error.find(c.reason), std::string::npos) << c.name << ": " << a->error;
    }
    // The update function would return a new value, but without an ETag the write cannot be tied
    // to the value that was read, so the call faults.
    auto transaction = Await<Answer<DataSnapshot>>(queue, [&](auto done) {
        client->database().RunTransaction("noetag", [](const std::string&) { return "2"; }, done);
    });
    EXPECT_NE(transaction->error.find("names no ETag"), std::string::npos) << transaction->error;
    auto refused = Await<Answer<Unit>>(queue, [&](auto done) { client->database().SetValue("refused", "3", done); });
    EXPECT_TRUE(refused->IsFaulted());
    auto session = Await<Answer<User>>(queue, [&](auto done) { client->auth().SignInAnonymously(done); });
    EXPECT_NE(session->error.find("lacks a token"), std::string::npos) << session->error;
    // The faulted sign-in must not leave a user behind.
    EXPECT_FALSE(client->auth().CurrentUser());
    // The health check answers 200 with the status "unwell", so Ping has to judge the body as well
    // as the code.
    auto health = Await<Answer<Unit>>(queue, [&](auto done) { client->Ping(done); });
    EXPECT_TRUE(health->IsFaulted());
}

TEST_F(BadServerTest, AStreamThatSendsNonsenseIsOpenedAgainAndTheNonsenseNeverHeard) {
    Engine::LogCapture log;
    std::vector<std::string> heard;
    Platform::SubscriptionId id =
        client->database().Subscribe("stream", [&](const DataSnapshot& s) { heard.push_back(s.GetRawJsonValue()); });
    // One connection yields a single readable event, so three values need at least three
    // connections.
    ASSERT_TRUE(PumpUntil(queue, [&] { return heard.size() >= 3; }));
    for (const std::string& value : heard) EXPECT_EQ(value, "1");
    EXPECT_TRUE(log.Contains("An unreadable event on stream: listening again"));
    // The callback refers to a local vector, so it is taken away before that vector goes.
    client->database().Unsubscribe(id);
}

TEST(HttpUrlTest, OnlyHttpUrlsWithAHostAndAPortInRangePass) {
    struct Case {
        const char* url;
        bool ok;
        const char* origin;
        int port;
        const char* path;
    } cases[] = {
        {"http://127.0.0.1:8787", true, "http://127.0.0.1:8787", 8787, "/"},
        {"https://example.org/velorin/?x=1#top", true, "https://example.org", 443, "/velorin/?x=1"},
        {"HTTP://[::1]:80/", true, "http://[::1]:80", 80, "/"},
        {"http://", false, "", 0, ""},
        {"ftp://example.org", false, "", 0, ""},
        {"example.org:80", false, "", 0, ""},
        {"http://host:0", false, "", 0, ""},
        {"http://host:65536", false, "", 0, ""},
        {"http://host:", false, "", 0, ""},
        {"http://host:8x", false, "", 0, ""},
        {"http://user:pw@host/", false, "", 0, ""},
        {"http://ho st/", false, "", 0, ""},
        {"http://host/a b", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        Platform::HttpUrl url;
        std::string why;
        EXPECT_EQ(Platform::ParseHttpUrl(c.url, url, why), c.ok) << c.url << ": " << why;
        if (!c.ok) {
            EXPECT_FALSE(why.empty()) << c.url;
            // A refused URL has only its reason checked; the origin, port and path in its row are
            // fillers.
            continue;
        }
        EXPECT_EQ(url.origin, c.origin) << c.url;
        EXPECT_EQ(url.port, c.port) << c.url;
        EXPECT_EQ(url.path, c.path) << c.url;
    }
    // Slashes stay as separators, a space becomes %20 and the percent sign itself %25, and ü is
    // escaped as its two UTF-8 bytes, C3 and BC.
    EXPECT_EQ(Platform::DatabaseTarget("players/a b%/ü"), "/db/players/a%20b%25/%C3%BC.json");
}

}  // namespace
}  // namespace Testing
