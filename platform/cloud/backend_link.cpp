/*
 * Serves the cloud calls from a backend object in the same process. Database, Call and Accounts
 * share one path: Who turns the token into an identity, and the request goes on to the backend
 * only if that reply is ok. Listen does the same, may renew the token once, and returns a stream
 * that lasts as long as its subscription.
 */
#include "platform/cloud/backend_link.h"

#include "server/backend.h"
#include "server/dev_identity.h"

namespace Platform {
namespace {

// Owns one subscription: destroying it unsubscribes. It shares the backend, which therefore
// outlives the link for as long as a stream is held.
class BackendStream : public CloudStream {
public:
    BackendStream(std::shared_ptr<Server::Backend> backend, Server::SubscriptionId id)
        : backend_(std::move(backend)), id_(id) {}
    ~BackendStream() override { backend_->Unsubscribe(id_); }

private:
    std::shared_ptr<Server::Backend> backend_;
    Server::SubscriptionId id_;
};

}  // namespace

BackendLink::BackendLink(std::shared_ptr<Server::Backend> backend) : backend_(std::move(backend)) {}
BackendLink::~BackendLink() = default;

std::unique_ptr<BackendLink> BackendLink::OpenEmbedded(const EmbeddedBackendOptions& options, std::string& error) {
    Server::BackendOptions backendOptions;
    backendOptions.databasePath = (options.folder / kDatabaseFile).string();
    backendOptions.webClientId = options.webClientId;
    backendOptions.maintainerKey = options.maintainerKey;
    if (!options.devIdentityKeySet.empty())
        backendOptions.idKeySets.push_back({options.devIdentityKeySet, {Server::DevIdentity::kIssuer}});
    std::shared_ptr<Server::Backend> backend = Server::Backend::Open(backendOptions, error);
    if (!backend) return nullptr;
    return std::make_unique<BackendLink>(std::move(backend));
}

// Fills who for the token. An empty token is answered here without asking the backend and leaves
// who as Nobody.
Server::Reply BackendLink::Who(const std::string& token, Server::Identity& who) {
    who = Server::Identity::Nobody();
    if (token.empty()) return Server::Reply::Json("{}");
    return backend_->Authenticate(token, who);
}

Server::Reply BackendLink::Database(const std::string& token, const Server::DbRequest& request) {
    Server::Identity who;
    Server::Reply verified = Who(token, who);
    // A refused token's reply is handed back as the result of the call itself.
    return verified.ok() ? backend_->Database(who, request) : verified;
}

Server::Reply BackendLink::Call(const std::string& token, const std::string& function, const std::string& data) {
    Server::Identity who;
    Server::Reply verified = Who(token, who);
    return verified.ok() ? backend_->Call(who, function, data) : verified;
}

Server::Reply BackendLink::Accounts(const std::string& token, Server::AuthOp op, const std::string& body) {
    Server::Identity who;
    Server::Reply verified = Who(token, who);
    return verified.ok() ? backend_->Accounts(who, op, body) : verified;
}

std::unique_ptr<CloudStream> BackendLink::Listen(const std::string& path, Listener listener) {
    std::string token = listener.token ? listener.token() : std::string();
    Server::Identity who;
    Server::Reply verified = Who(token, who);
    // Only an Unauthenticated reply leads to a renewal; other failures go straight to refused. The
    // token is fetched again after renew, and a second refusal is final.
    if (verified.status == Server::Status::Unauthenticated && listener.renew && listener.renew(token))
        verified = Who(listener.token(), who);
    if (!verified.ok()) {
        if (listener.refused) listener.refused(FailureText(verified));
        return nullptr;
    }
    Server::Reply refusal;
    Server::SubscriptionId id = backend_->Subscribe(who, path, listener.event, refusal);
    // A false id means the backend declined, with its reason in refusal; the listener hears it
    // before null is returned.
    if (!id) {
        if (listener.refused) listener.refused(FailureText(refusal));
        return nullptr;
    }
    return std::make_unique<BackendStream>(backend_, id);
}

}  // namespace Platform
