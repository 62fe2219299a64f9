#pragma once
// The link to the backend core in this process: the embedded backend of a game without a server, on a
// SQLite file in the player's data folder.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/cloud/cloud_link.h"

namespace Server {
class Backend;
}

namespace Platform {

struct EmbeddedBackendOptions {
    std::filesystem::path folder;     // the player's data folder: backend.db and its secret go there
    std::string webClientId;          // the audience of the ID tokens that sign in with "google.com"
    std::string devIdentityKeySet;    // the development identity's key set (JWKS); empty: not trusted
    std::string maintainerKey;        // empty: no maintenance calls (the game itself never makes them)
};

class BackendLink : public CloudLink {
public:
    static constexpr const char* kDatabaseFile = "backend.db";

    // Several links may share one backend (two games of a test on one folder's backend).
    explicit BackendLink(std::shared_ptr<Server::Backend> backend);
    ~BackendLink() override;
    // The embedded backend of a data folder; null with the reason when it cannot be opened.
    static std::unique_ptr<BackendLink> OpenEmbedded(const EmbeddedBackendOptions& options, std::string& error);

    Server::Reply Database(const std::string& token, const Server::DbRequest& request) override;
    Server::Reply Call(const std::string& token, const std::string& function, const std::string& data) override;
    Server::Reply Accounts(const std::string& token, Server::AuthOp op, const std::string& body) override;
    std::unique_ptr<CloudStream> Listen(const std::string& path, Listener listener) override;

    const std::shared_ptr<Server::Backend>& backend() const { return backend_; }

private:
    // Who presents the token; an Unauthenticated reply for one that is not valid.
    Server::Reply Who(const std::string& token, Server::Identity& who);

    std::shared_ptr<Server::Backend> backend_;
};

}  // namespace Platform
