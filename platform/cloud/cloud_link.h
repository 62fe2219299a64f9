#pragma once
// How the cloud clients reach a backend: the backend core in this process, or velorin-server over HTTP.
// Every call is synchronous and made on a client's own thread, never the main thread; the answer is the
// backend's (Server::Reply). A backend that cannot be reached, does not answer in time or answers
// something unreadable is a Reply with status Internal and a message saying so.
#include <functional>
#include <memory>
#include <string>

#include "server/auth_op.h"
#include "server/db_request.h"
#include "server/reply.h"

namespace Platform {

// An open stream of database events; destroying it stops it (no call after the destructor returns).
class CloudStream {
public:
    virtual ~CloudStream() = default;
};

class CloudLink {
public:
    virtual ~CloudLink() = default;

    // token: the caller's ID token (or the maintainer key); empty for nobody.
    virtual Server::Reply Database(const std::string& token, const Server::DbRequest& request) = 0;
    // The function's result as JSON text.
    virtual Server::Reply Call(const std::string& token, const std::string& function, const std::string& data) = 0;
    virtual Server::Reply Accounts(const std::string& token, Server::AuthOp op, const std::string& body) = 0;

    struct Listener {
        // The token to open (or reopen) the stream with; called on the stream's thread.
        std::function<std::string()> token;
        // Asked after the stream was refused as Unauthenticated with that token: whether a fresh one is
        // there to try again with.
        std::function<bool(const std::string& refused)> renew;
        // Every event, the first a "put" of "/" with the value now (again after a stream reopens). Called
        // on the link's threads, perhaps with the backend locked: it must be quick.
        std::function<void(const Server::DbEvent&)> event;
        // Once, when the stream is refused for good; no event follows.
        std::function<void(const std::string& why)> refused;
    };
    // Streams the events of path until the stream is destroyed; a stream cut off by the network is opened
    // again, after a wait that grows with each failure.
    virtual std::unique_ptr<CloudStream> Listen(const std::string& path, Listener listener) = 0;
    // Whether the backend answers at all (Ok), for the connection check at start.
    virtual Server::Reply Health() { return Server::Reply::Json("{}"); }
    // Breaks off the calls under way and refuses later ones (they answer Internal at once).
    virtual void Abort() {}
};

// The reason of a failed reply, for a Faulted answer: "PERMISSION_DENIED: ..." for the backend's refusals,
// the message alone for a backend that could not be reached or answered nonsense (status Internal).
std::string FailureText(const Server::Reply& reply);
// The reply of a backend that could not be reached or answered nonsense.
inline Server::Reply LinkFailure(std::string why) { return Server::Reply::Error(Server::Status::Internal, std::move(why)); }

// A backend that could not be had (the embedded one did not open): every call fails with the reason.
class UnavailableLink : public CloudLink {
public:
    explicit UnavailableLink(std::string why) : why_(std::move(why)) {}
    Server::Reply Database(const std::string&, const Server::DbRequest&) override { return LinkFailure(why_); }
    Server::Reply Call(const std::string&, const std::string&, const std::string&) override { return LinkFailure(why_); }
    Server::Reply Accounts(const std::string&, Server::AuthOp, const std::string&) override { return LinkFailure(why_); }
    std::unique_ptr<CloudStream> Listen(const std::string&, Listener listener) override;
    Server::Reply Health() override { return LinkFailure(why_); }

private:
    std::string why_;
};
}  // namespace Platform
