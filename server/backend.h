#pragma once
// The backend core: the realtime database, the callable functions and the accounts over one storage,
// used in-process by the game and over HTTP by velorin-server. Every call is answered synchronously,
// may come from any thread, and takes the caller's verified identity (from Authenticate).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/auth_op.h"
#include "server/clock.h"
#include "server/db_request.h"
#include "server/reply.h"

namespace Server {

struct BackendOptions {
    std::string databasePath;  // a SQLite file (made when missing), or ":memory:"
    // The token secret's file; empty: the database's path + ".secret" (kept in memory for ":memory:").
    std::string secretPath;
    bool fullSync = false;           // sync every commit to the disk (survives power loss, slower)
    const Clock* clock = nullptr;    // the system clock when null; must outlive the backend
    int32_t portionSize = 50;        // leaders per portion of a board
    std::string webClientId;         // the audience ID tokens must name
    struct KeySet {
        std::string jwks;            // JWKS text
        std::vector<std::string> issuers;
    };
    std::vector<KeySet> idKeySets;   // whose ID tokens sign in with "google.com"
    std::string maintainerKey;       // the key maintainers present; empty: no maintainer calls
    int64_t tokenLifetimeSeconds = 3600;  // how long an ID token is valid (tests shorten it)
};

class Backend {
public:
    // Null with the reason when the storage cannot be opened (see OpenSqliteStorage) or a setting is bad.
    static std::unique_ptr<Backend> Open(const BackendOptions& options, std::string& error);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Who presents this bearer token: the maintainer key, or a player's ID token. Unauthenticated for a
    // token that is forged, expired or names a deleted account.
    Reply Authenticate(std::string_view token, Identity& who);

    // The realtime database. Get answers the value, Put the value written, Patch the children written,
    // Delete null; a refused conditional write answers FailedPrecondition with the current value and ETag.
    Reply Database(const Identity& who, const DbRequest& request);
    // Listener calls come on the calling or a writing thread, with the backend locked: they must be quick
    // and must not call the backend.
    SubscriptionId Subscribe(const Identity& who, const std::string& path, DbListener listener, Reply& refusal);
    void Unsubscribe(SubscriptionId id);

    // A callable function with its data (JSON text; empty reads as {}). The answer is the result.
    Reply Call(const Identity& who, std::string_view function, std::string_view data);

    // Account operations; body is JSON text (empty reads as {}). Answers: the session
    // {"idToken", "refreshToken", "expiresIn", "user"} for Anonymous, SignIn and Refresh, {"user"} for
    // Link, Unlink and Profile, {} for Delete.
    Reply Accounts(const Identity& who, AuthOp op, std::string_view body);

    // Awards the cups of every ended day and week; running it again changes nothing.
    Reply RunDueJobs();
    // When RunDueJobs next has work (ms since 1970), INT64_MAX when none is waiting.
    int64_t NextJobMs();

private:
    Backend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Server
