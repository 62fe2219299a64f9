/*
 * Joins storage, the realtime database, the boards and the account and function handlers behind
 * one object. Open checks the options, builds the parts in the order they depend on each other,
 * and catches up on cup jobs before it returns a backend. Authenticate turns a token into the
 * identity that the other calls take. One mutex serialises all work on the shared state, and
 * changes go through Transact, so that storage, boards and database are kept or undone together.
 */
#include "server/backend.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "server/accounts.h"
#include "server/boards.h"
#include "server/crypto_util.h"
#include "server/cups.h"
#include "server/functions.h"
#include "server/id_token_verifier.h"
#include "server/json_input.h"
#include "server/realtime_database.h"
#include "server/limits.h"
#include "server/secret_file.h"
#include "server/session_tokens.h"
#include "server/sqlite_storage.h"

namespace Server {

using nlohmann::json;

// The order of the members matters: db is built on the storage and the clock and is declared after
// both, so it is destroyed before them.
struct Backend::Impl {
    SystemClock systemClock;
    const Clock* clock = nullptr;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<RealtimeDatabase> db;
    Boards boards;
    std::unique_ptr<SessionTokens> tokens;
    IdTokenVerifier verifier;
    std::string maintainerKeyHash;
    int32_t portionSize = 50;
    std::mutex mutex;

    // Dereferences the storage, clock and db pointers, so it may be called only once Open has set
    // all three.
    Core core() { return Core{*storage, *clock, *db, boards, portionSize}; }

    // Runs work in one storage transaction: kept when it answers Ok, otherwise undone everywhere.
    template <class Work>
    Reply Transact(Work&& work) {
        // The caller must hold the mutex, except in Open, where no other thread can know the
        // object yet. The mutex is not recursive, so work must not call back into Backend's public
        // methods.
        if (!storage->Begin()) return StorageFailure();
        Reply reply;
        try {
            reply = work();
        } catch (const std::exception&) {
            // Turning the exception into a reply lets control reach the rollback below; otherwise
            // the transaction would stay open.
            reply = Reply::Error(Status::Internal, "The request failed");
        }
        // Commit is tried only for an ok reply. When it fails, the reply becomes a storage failure
        // and everything takes the rollback path. Boards and database follow only after storage
        // has committed, so neither keeps a change that storage lost.
        bool keep = reply.ok() && storage->Commit();
        if (reply.ok() && !keep) reply = StorageFailure();
        if (keep) {
            boards.Commit();
            db->Flush();
        } else {
            storage->Rollback();
            boards.Rollback();
            db->Discard();
        }
        return reply;
    }

    // Runs work on a request's body (bounded JSON, an empty text reading as {}), parsed before the
    // lock is taken, in one transaction.
    template <class Work>
    Reply WithBody(std::string_view text, Work&& work) {
        json args = json::object();
        std::string why;
        if (!text.empty() && !ParseInput(text, kMaxDepth, args, why)) return Reply::Error(Status::InvalidArgument, why);
        std::lock_guard lock(mutex);
        Core c = core();
        return Transact([&] { return work(c, args); });
    }
};

Backend::Backend() : impl_(std::make_unique<Impl>()) {}
Backend::~Backend() = default;

std::unique_ptr<Backend> Backend::Open(const BackendOptions& options, std::string& error) {
    if (options.portionSize < 1 || options.portionSize > 1000) {
        error = "the portion size must be from 1 to 1000";
        return nullptr;
    }
    std::unique_ptr<Backend> backend(new Backend());
    Impl& d = *backend->impl_;
    // A clock passed in the options is kept as a pointer and must outlive the backend. The
    // built-in one lives in the heap-allocated Impl, so its address stays valid.
    d.clock = options.clock ? options.clock : &d.systemClock;
    d.portionSize = options.portionSize;
    d.storage = OpenSqliteStorage(SqliteOptions{options.databasePath, options.fullSync}, error);
    if (!d.storage) return nullptr;

    std::string secret;
    // An in-memory database loses its accounts with the process, so a fresh secret per start costs
    // nothing. Giving a secret path selects the file even then.
    bool inMemory = options.databasePath == ":memory:" && options.secretPath.empty();
    if (inMemory) {
        std::string raw;
        if (!RandomBytes(32, raw)) {
            error = "no random bytes for the token secret";
            return nullptr;
        }
        secret = Hex(raw);
    } else {
        // Without a path of its own the secret sits beside the database: "game.db" gives
        // "game.db.secret". A file keeps issued tokens valid across restarts.
        std::string path = options.secretPath.empty() ? options.databasePath + ".secret" : options.secretPath;
        if (!LoadOrCreateSecret(path, 32, secret, error)) {
            error = "the token secret " + path + ": " + error;
            return nullptr;
        }
    }
    if (options.tokenLifetimeSeconds < 1 || options.tokenLifetimeSeconds > 86400) {
        error = "the token lifetime must be from 1 to 86400 seconds";
        return nullptr;
    }
    d.tokens = std::make_unique<SessionTokens>(secret, options.tokenLifetimeSeconds);
    d.verifier.SetAudience(options.webClientId);
    for (auto& set : options.idKeySets)
        if (!d.verifier.AddKeySet(set.jwks, set.issuers, error)) {
            error = "a key set: " + error;
            return nullptr;
        }
    // With no key configured the hash stays empty, and Authenticate then skips the maintainer test
    // altogether.
    if (!options.maintainerKey.empty()) {
        if (options.maintainerKey.size() < 32) {
            error = "the maintainer key is shorter than 32 characters";
            return nullptr;
        }
        d.maintainerKeyHash = Sha256(options.maintainerKey);
    }
    d.db = std::make_unique<RealtimeDatabase>(*d.storage, *d.clock);
    // The boards live in memory and are filled from storage here, before the cup jobs below
    // receive them through Core.
    if (!d.storage->ForEachEntry([&](const StoredEntry& e) { d.boards.Load(e.board, e.entry); })) {
        error = "the board entries cannot be read";
        return nullptr;
    }
    // Cups of the days that ended while nobody ran the backend.
    Core core = d.core();
    Reply jobs = d.Transact([&] { return RunCupJobs(core); });
    if (!jobs.ok()) {
        error = "the cups of ended days: " + jobs.message;
        return nullptr;
    }
    return backend;
}

Reply Backend::Authenticate(std::string_view token, Identity& who) {
    // Reset first, so each refusal below leaves the caller as nobody.
    who = Identity::Nobody();
    auto& d = *impl_;
    // Hashing gives both sides the same length, whatever the length of the token.
    if (!d.maintainerKeyHash.empty() && ConstantTimeEqual(Sha256(token), d.maintainerKeyHash)) {
        who = Identity::Maintainer();
        return Reply::Json("{}");
    }
    std::optional<std::string> uid = d.tokens->Verify(token, d.clock->NowMs());
    if (!uid) return Reply::Error(Status::Unauthenticated, "The token is not valid or has expired");
    std::lock_guard lock(d.mutex);
    std::optional<Account> account;
    // A valid token isn't enough: this look-up makes the tokens of a deleted account stop working
    // at once, not only when they expire.
    if (!d.storage->GetAccount(*uid, account)) return StorageFailure();
    if (!account) return Reply::Error(Status::Unauthenticated, "The account no longer exists");
    who = Identity::Player(*uid);
    return Reply::Json("{}");
}

Reply Backend::Database(const Identity& who, const DbRequest& request) {
    auto& d = *impl_;
    std::lock_guard lock(d.mutex);
    // A read changes nothing and needs no transaction, so it also has to catch exceptions itself,
    // which Transact does for the writes.
    if (request.method == DbMethod::Get) {
        try {
            return d.db->Handle(who, request);
        } catch (const std::exception&) {
            return Reply::Error(Status::Internal, "The request failed");
        }
    }
    return d.Transact([&] { return d.db->Handle(who, request); });
}

SubscriptionId Backend::Subscribe(const Identity& who, const std::string& path, DbListener listener, Reply& refusal) {
    auto& d = *impl_;
    std::lock_guard lock(d.mutex);
    // An exception must not reach the caller; it becomes a refusal with the id 0.
    try {
        return d.db->Subscribe(who, path, std::move(listener), refusal);
    } catch (const std::exception&) {
        refusal = Reply::Error(Status::Internal, "The request failed");
        return 0;
    }
}

void Backend::Unsubscribe(SubscriptionId id) {
    std::lock_guard lock(impl_->mutex);
    impl_->db->Unsubscribe(id);
}

Reply Backend::Call(const Identity& who, std::string_view function, std::string_view data) {
    return impl_->WithBody(data, [&](Core& core, const json& args) { return CallFunction(core, who, function, args); });
}

Reply Backend::Accounts(const Identity& who, AuthOp op, std::string_view body) {
    // Holds references and is captured by reference, which works because WithBody runs the work
    // before it returns.
    AccountServices services{*impl_->tokens, impl_->verifier};
    return impl_->WithBody(body, [&](Core& core, const json& args) {
        return HandleAccounts(core, services, who, op, args);
    });
}

Reply Backend::RunDueJobs() {
    auto& d = *impl_;
    std::lock_guard lock(d.mutex);
    Core core = d.core();
    // The jobs share the mutex and the transaction handling of requests, so a run that fails
    // leaves nothing half done.
    return d.Transact([&] { return RunCupJobs(core); });
}

int64_t Backend::NextJobMs() {
    auto& d = *impl_;
    std::lock_guard lock(d.mutex);
    Core core = d.core();
    return NextCupJobMs(core);
}

}  // namespace Server
