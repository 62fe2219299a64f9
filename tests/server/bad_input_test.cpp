// Requests that are malformed, too large, too deep, of the wrong types or not UTF-8 get a clear error
// answer, and nothing is stored from them.
#include "server/http_api.h"
#include "tests/server/backend_fixture.h"

namespace Testing {
namespace {

// Hands HttpApi hand-built requests without a socket and checks the status, the shape of the error
// body and that the stored data stays the same. Send wraps the fixture's backend in a new HttpApi
// for each request and adds the Authorization header it is given. The SQL test goes below HTTP and
// uses the fixture's own calls.
class BadInputTest : public BackendFixture {
protected:
    Server::HttpResponse Send(const std::string& method, const std::string& path, const std::string& body,
                              const std::string& authorization = "") {
        Server::HttpRequest request{method, path, {}, body};
        // Without a value the header is left out altogether. That is a different request from one
        // with a bare "Bearer": the first is an anonymous caller, the second a bad credential.
        if (!authorization.empty()) request.headers.emplace_back("Authorization", authorization);
        return Server::HttpApi(*backend).Handle(request);
    }
    std::string Maintainer() { return "Bearer " + options.maintainerKey; }
};

// Board and envelope are valid, so whatever is wrong lies in inner. The text "cloudFairIndex": -1
// gives {"data": {"country": "global", "cloudFairIndex": -1}}.
std::string Rating(const std::string& inner) { return R"({"data": {"country": "global", )" + inner + "}}"; }
// player is inserted as raw JSON text, so it can also be something other than an object, such as
// "me". The default rest is a valid board and season, which leaves the player as the only thing to
// refuse; the rows about the board or the nickname pass their own.
std::string PushWith(const std::string& player, const std::string& rest = R"("country": "global", "cloudFairIndex": 1)") {
    return R"({"data": {"player": )" + player + ", " + rest + "}}";
}

TEST_F(BadInputTest, EveryBadRequestGetsAClearErrorAndStoresNothing) {
    std::string player;
    NewPlayer(&player);
    // Gives the bad writes a value to damage. Most of them aim at this very path, so one that
    // slipped through would change the dump.
    ASSERT_TRUE(Db(maintainer, Server::DbMethod::Put, "keep", {{"a", 1}}).ok());
    json before = Dump();
    // A reader that recursed once per level without a limit could exhaust the stack on these. Both
    // deep bodies are 100000 bytes, 100000 · 1 and 20000 · 5, well below the size of the row that
    // expects 413, so they are refused for their content and not for their length.
    const std::string deepArray(100000, '[');
    std::string deepObject;
    for (int i = 0; i < 20000; ++i) deepObject += R"({"a":)";
    std::string deepPath = "/db";
    // The keys have one letter, so this path has 33 levels in only 69 characters and fails for its
    // depth. The row with 800 letters in a single key is the opposite case.
    for (int i = 0; i < 33; ++i) deepPath += "/k";
    // The credentials in as keep most rows clear of permission errors, so that the input itself is
    // what gets refused. The statuses separate an address that does not exist (404) from one that
    // exists but not for this method (405). The row that is too large is a megabyte of letters
    // plus two quotes, 1048578 bytes.
    struct Case {
        const char* what;
        std::string method, path, body;
        char as;  // 'm' the maintainer, 'p' a player, ' ' nobody
        int status;
    } cases[] = {
        {"malformed JSON", "PUT", "/db/keep.json", "{bad", 'm', 400},
        {"trailing garbage", "PUT", "/db/keep.json", "{} {}", 'm', 400},
        {"a partial update that is a list", "PATCH", "/db/keep.json", "[1, 2]", 'm', 400},
        {"an invalid key in a value", "PUT", "/db/keep.json", R"({"a/b": 1})", 'm', 400},
        {"a key with a dot", "PUT", "/db/keep.json", R"({"a.b": 1})", 'm', 400},
        {"deep list", "PUT", "/db/keep.json", deepArray, 'm', 400},
        {"deep object", "PUT", "/db/keep.json", deepObject, 'm', 400},
        {"deep function data", "POST", "/functions/getRating", deepArray, 'p', 400},
        {"a path too deep", "PUT", deepPath + ".json", "1", 'm', 400},
        {"a path too long", "PUT", "/db/" + std::string(800, 'p') + ".json", "1", 'm', 400},
        {"a dot in the path", "GET", "/db/a.b.json", "", 'm', 400},
        {"brackets in the path", "GET", "/db/a[0].json", "", 'm', 400},
        {"invalid UTF-8 in the path", "GET", "/db/a\xff.json", "", 'm', 400},
        {"invalid UTF-8 in a value", "PUT", "/db/keep.json", "\"\xc3\x28\"", 'm', 400},
        {"an overlong encoding", "PUT", "/db/keep.json", "\"\xc0\xaf\"", 'm', 400},
        {"invalid UTF-8 in a key", "PUT", "/db/keep.json", "{\"\xed\xa0\x80\": 1}", 'm', 400},
        {"too large", "PUT", "/db/keep.json", "\"" + std::string(1 << 20, 'x') + "\"", 'm', 413},
        {"function body not JSON", "POST", "/functions/getRating", "not json", 'p', 400},
        {"function body a list", "POST", "/functions/getRating", "[]", 'p', 400},
        {"data not an object", "POST", "/functions/getRating", R"({"data": 5})", 'p', 400},
        {"missing season", "POST", "/functions/getRating", R"({"data": {"country": "global"}})", 'p', 400},
        {"season as text", "POST", "/functions/getRating", Rating(R"("cloudFairIndex": "1")"), 'p', 400},
        {"season not whole", "POST", "/functions/getRating", Rating(R"("cloudFairIndex": 1.5)"), 'p', 400},
        {"season negative", "POST", "/functions/getRating", Rating(R"("cloudFairIndex": -1)"), 'p', 400},
        {"season too large", "POST", "/functions/getRating", Rating(R"("cloudFairIndex": 99999999999)"), 'p', 400},
        {"portion negative", "POST", "/functions/getRating", Rating(R"("cloudFairIndex": 1, "portion": -3)"), 'p', 400},
        {"board unknown", "POST", "/functions/getRating", R"({"data": {"country": "Narnia", "cloudFairIndex": 1}})", 'p', 400},
        {"board with SQL", "POST", "/functions/getRating", R"({"data": {"country": "global' OR '1'='1", "cloudFairIndex": 1}})", 'p', 400},
        {"score as text", "POST", "/functions/pushPlayer", PushWith(R"({"pid": "p", "s": "10", "t": 1})"), 'p', 400},
        {"score fractional", "POST", "/functions/pushPlayer", PushWith(R"({"pid": "p", "s": 1e30, "t": 1})"), 'p', 400},
        {"score negative", "POST", "/functions/pushPlayer", PushWith(R"({"pid": "p", "s": -1, "t": 1})"), 'p', 400},
        {"time negative", "POST", "/functions/pushPlayer", PushWith(R"({"pid": "p", "s": 1, "t": -1})"), 'p', 400},
        {"time huge", "POST", "/functions/pushPlayer", PushWith(R"({"pid": "p", "s": 1, "t": 1e308})"), 'p', 400},
        {"player not an object", "POST", "/functions/pushPlayer", PushWith(R"("me")"), 'p', 400},
        {"player missing", "POST", "/functions/pushPlayer", R"({"data": {"country": "global", "cloudFairIndex": 1}})", 'p', 400},
        {"push to the cups board", "POST", "/functions/pushPlayer", PushWith(R"({"pid": "p", "s": 1, "t": 1})", R"("country": "cups", "cloudFairIndex": 1)"), 'p', 400},
        {"nickname not text", "POST", "/functions/pushPlayer", PushWith(R"({"pid": "p", "s": 1, "t": 1})", R"("country": "global", "cloudFairIndex": 1, "playerNickname": [1])"), 'p', 400},
        {"offset as text", "POST", "/functions/getDailyAwards", R"({"data": {"offset": "0"}})", 'p', 400},
        {"unknown function", "POST", "/functions/noSuchThing", "{}", 'p', 404},
        {"no function name", "POST", "/functions/", "{}", 'p', 404},
        {"unknown path", "GET", "/nothing/here", "", 'p', 404},
        {"database path without .json", "GET", "/db/keep", "", 'm', 404},
        {"database by POST", "POST", "/db/keep.json", "1", 'm', 405},
        {"function by GET", "GET", "/functions/getRating", "", 'p', 405},
        {"sign-in by GET", "GET", "/auth/anonymous", "", 'p', 405},
        {"unknown account path", "POST", "/auth/elevate", "{}", 'p', 404},
        {"credential of the wrong type", "POST", "/auth/signin", R"({"provider": "google.com", "idToken": 5})", 'p', 400},
        {"display name not text", "POST", "/auth/profile", R"({"displayName": {"a": 1}})", 'p', 400},
        {"a profile without an account", "POST", "/auth/profile", R"({"displayName": "x"})", ' ', 401},
    };
    for (auto& c : cases) {
        // A blank as gives an empty string, for which Send adds no header.
        std::string auth = c.as == 'm' ? Maintainer() : c.as == 'p' ? "Bearer " + player : "";
        Server::HttpResponse r = Send(c.method, c.path, c.body, auth);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.substr(0, 200);
        // With exceptions off, an unreadable body yields a discarded value instead of throwing, so
        // the failure can name its row. The assertion has to come before the lookups below, which
        // need an object.
        json answer = json::parse(r.body, nullptr, false);
        ASSERT_FALSE(answer.is_discarded()) << c.what;
        // answer is not const, so a missing key is added as null and fails is_string instead of
        // breaking the lookup.
        EXPECT_TRUE(answer["error"]["status"].is_string() && answer["error"]["message"].is_string()) << c.what;
    }
    // Compared once, from the root, after all rows. A difference shows that some row wrote, not
    // which one.
    EXPECT_EQ(Dump(), before) << "nothing was stored";
}

TEST_F(BadInputTest, BadCredentialsAreRefusedAsSuch) {
    // The list covers a token that is not one, another scheme, a scheme without a token, bytes
    // that are not text and a very long token. The path is readable without any credentials, so a
    // 401 shows that a bad credential is not quietly treated as none.
    for (std::string header : {std::string("Bearer garbage"), std::string("Basic dXNlcjpwYXNz"), std::string("Bearer"),
                               std::string("Bearer \xff\xfe"), "bearer " + std::string(5000, 'a')}) {
        Server::HttpResponse r = Send("GET", "/db/balance.json", "", header);
        EXPECT_EQ(r.status, 401) << header.substr(0, 30);
        EXPECT_EQ(json::parse(r.body)["error"]["status"], "UNAUTHENTICATED");
    }
    EXPECT_EQ(Send("GET", "/db/balance.json", "").status, 200) << "no credentials read public data";
}

TEST_F(BadInputTest, StringsWithSqlInThemAreDataOnly) {
    // Holds both kinds of quote, a statement end and a comment mark. If it were pasted into a
    // statement as text, it would end the string and change the command.
    const std::string uid = "o'brien\"; DROP TABLE entries; --";
    ASSERT_TRUE(Push(uid, "global", 10, 1).ok());
    Answer board = Call(Server::Identity::Nobody(), "getRating", {{"country", "global"}, {"cloudFairIndex", 1}, {"pid", uid}});
    // Exact equality shows that the quotes were neither dropped nor doubled on the way in and out.
    EXPECT_EQ(board.value["player"]["leader"]["pid"], uid);
    // The same for the nickname and the player's country, this time on a country board and with a
    // score of 11, above the 10 pushed before.
    json nasty = {{"player", {{"pid", uid}, {"s", 11}, {"t", 1}}}, {"country", "NO"}, {"cloudFairIndex", 1},
                  {"playerNickname", "'); DELETE FROM tree; --"}, {"playerCountry", "\" OR \"\"=\""}};
    EXPECT_TRUE(Call(Server::Identity::Player(uid), "pushPlayer", nasty).ok());
    EXPECT_TRUE(Call(Server::Identity::Player(uid), "deletePlayer", {{"pid", uid}, {"cloudFairIndex", 1}}).ok());
    // The deletion had to find the entry by its full uid, quotes included, for the global board to
    // be empty. That the board can still be read shows that no part of the texts ran as a command.
    EXPECT_EQ(Call(Server::Identity::Nobody(), "getRating", {{"country", "global"}, {"cloudFairIndex", 1}}).value["totalSize"], 0);
}

}  // namespace
}  // namespace Testing
