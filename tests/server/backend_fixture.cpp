/*
 * Opens the backend under test and puts a JSON face on its calls, which take and return text.
 * SetUp fills the options and leaves the opening to Reopen. Call, Db and Auth dump their body,
 * pass it to the backend with the caller's identity and no HTTP in between, and turn the reply
 * into an Answer; the other helpers build on these three.
 */
#include "tests/server/backend_fixture.h"

namespace Testing {

Answer ToAnswer(const Server::Reply& reply) {
    Answer a;
    a.status = reply.status;
    a.message = reply.message;
    a.etag = reply.etag;
    // Parsing empty text would throw, so a reply without a body leaves value null.
    if (!reply.json.empty()) a.value = json::parse(reply.json);
    return a;
}

void BackendFixture::SetUp() {
    options.clock = &clock;
    options.maintainerKey = std::string(40, 'm');
    options.portionSize = 10;
    Reopen();
}

void BackendFixture::Reopen() {
    // The old backend is destroyed first, so two never hold the same database file. The clock
    // belongs to the fixture and keeps its time.
    backend.reset();
    options.databasePath = databasePath;
    std::string error;
    backend = Server::Backend::Open(options, error);
    ASSERT_TRUE(backend) << error;
}

Answer BackendFixture::Call(const Server::Identity& who, const std::string& function, const json& data) {
    return ToAnswer(backend->Call(who, function, data.dump()));
}

Answer BackendFixture::Db(const Server::Identity& who, Server::DbMethod method, const std::string& path,
                          const json& body, std::optional<std::string> ifMatch) {
    Server::DbRequest request;
    request.method = method;
    request.path = path;
    request.body = body.dump();
    request.wantEtag = true;
    request.ifMatch = std::move(ifMatch);
    return ToAnswer(backend->Database(who, request));
}

json BackendFixture::Dump(const std::string& path) { return Get(maintainer, path).value; }

Answer BackendFixture::Auth(const Server::Identity& who, Server::AuthOp op, const json& body) {
    return ToAnswer(backend->Accounts(who, op, body.dump()));
}

Server::Identity BackendFixture::NewPlayer(std::string* token) {
    Answer session = Auth(Server::Identity::Nobody(), Server::AuthOp::Anonymous);
    // An ASSERT cannot be used here, because it returns without a value.
    EXPECT_TRUE(session.ok()) << session.message;
    if (token) *token = session.value["idToken"];
    return Server::Identity::Player(session.value["user"]["uid"]);
}

Answer BackendFixture::Push(const std::string& uid, const std::string& board, int64_t score, double time, int season,
                            int sid) {
    json data = {{"player", {{"pid", uid}, {"s", score}, {"t", time}, {"sid", sid}}},
                 {"country", board},
                 {"cloudFairIndex", season},
                 {"playerCountry", "NO"},
                 {"playerNickname", "Nova"}};
    // The identity is made from uid alone, without an account, so a test may push under any text.
    return Call(Server::Identity::Player(uid), "pushPlayer", data);
}

}  // namespace Testing
