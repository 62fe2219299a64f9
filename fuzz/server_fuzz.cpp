// The backend's HTTP interface: any request gets an answer whose body is JSON, never a crash, and a
// read of the whole tree afterwards still works. The first bytes choose the method, the caller and a
// path prefix, so the fuzzer reaches the database, the functions and the accounts alike; then come the
// rest of the path up to a newline, and the body.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server/backend.h"
#include "server/http_api.h"

namespace {

const std::string kMaintainerKey(40, 'k');

struct World {
    Server::ManualClock clock{1715774400000};
    std::unique_ptr<Server::Backend> backend;
    std::string playerToken, playerUid;
    int runs = 0;

    void Open() {
        Server::BackendOptions options;
        options.databasePath = ":memory:";
        options.clock = &clock;
        options.maintainerKey = kMaintainerKey;
        options.portionSize = 5;
        std::string error;
        backend.reset();
        backend = Server::Backend::Open(options, error);
        if (!backend) std::abort();
        Server::Reply session = backend->Accounts(Server::Identity::Nobody(), Server::AuthOp::Anonymous, "");
        auto parsed = nlohmann::json::parse(session.json);
        playerToken = parsed["idToken"];
        playerUid = parsed["user"]["uid"];
    }
};

World& TheWorld() {
    static World* world = [] {
        auto* w = new World;  // lives for the whole run
        w->Open();
        return w;
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    World& world = TheWorld();
    if (++world.runs % 5000 == 0) world.Open();  // keep the tree small
    static const char* kMethods[] = {"GET", "PUT", "PATCH", "DELETE", "POST"};
    const std::string prefixes[] = {"/db/players/" + world.playerUid + "/", "/db/", "/functions/", "/auth/",
                                    "/db/analytics/58/", ""};
    Server::HttpRequest request;
    request.method = kMethods[data[0] % 5];
    uint8_t flags = data[1];
    if (flags % 3 == 1) request.headers.emplace_back("Authorization", "Bearer " + world.playerToken);
    if (flags % 3 == 2) request.headers.emplace_back("Authorization", "Bearer " + kMaintainerKey);
    if (flags & 4) request.headers.emplace_back("X-Velorin-ETag", "true");
    if (flags & 8) request.headers.emplace_back("If-Match", "abc");
    if (flags & 16) world.clock.Advance(3600 * 1000);
    std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    size_t newline = rest.find('\n');
    request.path = prefixes[data[2] % 6] + rest.substr(0, newline);
    if (data[2] % 6 < 2 || data[2] % 6 == 4) request.path += ".json";
    request.body = newline == std::string::npos ? std::string() : rest.substr(newline + 1);

    Server::HttpApi api(*world.backend);
    Server::HttpResponse response = api.Handle(request);
    if (response.status < 200 || response.status > 599) std::abort();
    if (nlohmann::json::parse(response.body, nullptr, false).is_discarded()) std::abort();
    if (world.runs % 50 == 0 &&
        !world.backend->Database(Server::Identity::Maintainer(), {Server::DbMethod::Get, "", "", false, {}}).ok())
        std::abort();
    return 0;
}
