/*
 * Runs account requests on the cloud's worker and brings each result back to the main thread,
 * where user_ changes and StateChanged fires. Sign-ins take a whole new session from the answer;
 * changes to an account need a current user and go through Authorized, which renews a refused
 * token once. The session is updated on the worker and user_ later on the main thread, so the two
 * can differ for a moment. Tasks that touch this object on the main thread check alive_ first.
 */
#include "platform/cloud/cloud_auth.h"

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

// Invalid UTF-8 in a name or token is replaced here; with its default handler dump would throw.
std::string Body(const nlohmann::json& value) { return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

std::string CredentialBody(const Credential& credential) {
    return Body({{"provider", credential.provider}, {"idToken", credential.idToken}});
}

}  // namespace

CloudAuth::CloudAuth(CloudContext& cloud) : cloud_(cloud), user_(cloud.session.CurrentUser()) {
    // Found on the worker or a stream's thread; the state changes on the main thread.
    cloud_.session.lost = [&queue = cloud_.mainThread, this, alive = std::weak_ptr<bool>(alive_)] {
        // The session may report its loss more than once: the first post clears user_, and a later
        // one finds it empty and raises no second event.
        queue.Post([this, alive] {
            if (alive.lock() && user_) Become(std::nullopt, true);
        });
    };
}

// The handler is cleared without a lock, so the worker and the streams must have stopped by now;
// CloudClient's order of destruction sees to that.
CloudAuth::~CloudAuth() { cloud_.session.lost = nullptr; }

// Sets user_ before the event, so a handler that asks for CurrentUser gets the new account.
void CloudAuth::Become(std::optional<User> user, bool stateChanged) {
    user_ = std::move(user);
    if (stateChanged) StateChanged.Invoke();
}

template <class T>
void CloudAuth::NotSignedIn(std::function<void(const Answer<T>&)> done) {
    // Posted even though the result is known, so done does not run inside the caller's own call.
    if (done) cloud_.mainThread.Post([done = std::move(done)] { done(Answer<T>::Fault("No signed-in user")); });
}

void CloudAuth::SignIn(Server::AuthOp op, std::string body, std::function<void(const Answer<User>&)> done) {
    cloud_.worker.Post([this, &cloud = cloud_, alive = std::weak_ptr<bool>(alive_), op, body = std::move(body),
                        done = std::move(done)]() mutable {
        // No token goes along: a sign-in does not speak for the current account.
        Server::Reply reply = cloud.link.Accounts("", op, body);
        std::string why;
        // An answer can be ok and still not be adopted; then the reason comes from Adopt through
        // why, not from FailureText.
        std::optional<User> user = reply.ok() ? cloud.session.Adopt(reply.json, why) : std::nullopt;
        if (!reply.ok()) why = FailureText(reply);
        cloud.mainThread.Post([this, alive, user, why, done = std::move(done)] {
            if (!alive.lock()) return;
            if (user) {
                // Signing in again as the same uid refreshes user_ without an event. From signed
                // out, or from uid "a" to "b", StateChanged fires before done.
                bool changed = !user_ || user_->uid != user->uid;
                Become(user, changed);
            }
            if (done) done(user ? Answer<User>::Ok(*user) : Answer<User>::Fault(why));
        });
    });
}

void CloudAuth::ChangeUser(Server::AuthOp op, std::string body, bool stateChanged,
                           std::function<void(const Answer<User>&)> done) {
    if (!user_) return NotSignedIn(std::move(done));
    cloud_.worker.Post([this, &cloud = cloud_, alive = std::weak_ptr<bool>(alive_), op, body = std::move(body),
                        stateChanged, done = std::move(done)]() mutable {
        Server::Reply reply = cloud.Authorized([&](const std::string& token) {
            // Without a token the refusal is made here and the link is not asked; Authorized does
            // not try to renew an empty token.
            return token.empty() ? Server::Reply::Error(Server::Status::Unauthenticated, "Sign in first")
                                 : cloud.link.Accounts(token, op, body);
        });
        std::optional<User> user = reply.ok() ? cloud.session.AdoptUser(reply.json) : std::nullopt;
        std::string why = reply.ok() ? "the answer names another user, or none" : FailureText(reply);
        cloud.mainThread.Post([this, alive, user, why, stateChanged, done = std::move(done)] {
            if (!alive.lock()) return;
            // The player may have signed out or switched accounts while the call ran. The answer
            // then leaves user_ alone, though done still hears that the operation succeeded.
            if (user && user_ && user_->uid == user->uid) Become(user, stateChanged);
            if (done) done(user ? Answer<User>::Ok(*user) : Answer<User>::Fault(why));
        });
    });
}

void CloudAuth::SignInAnonymously(std::function<void(const Answer<User>&)> done) {
    // Whoever is signed in, anonymously or not, is the answer, and the backend is not asked. The
    // user is copied now, so done gets the account as it was at the time of the call.
    if (user_) {
        if (done) cloud_.mainThread.Post([done = std::move(done), user = *user_] { done(Answer<User>::Ok(user)); });
        return;
    }
    SignIn(Server::AuthOp::Anonymous, "", std::move(done));
}

void CloudAuth::SignInWithCredential(const Credential& credential, std::function<void(const Answer<User>&)> done) {
    SignIn(Server::AuthOp::SignIn, CredentialBody(credential), std::move(done));
}

void CloudAuth::LinkWithCredential(const Credential& credential, std::function<void(const Answer<User>&)> done) {
    ChangeUser(Server::AuthOp::Link, CredentialBody(credential), true, std::move(done));
}

void CloudAuth::Unlink(const std::string& provider, std::function<void(const Answer<User>&)> done) {
    ChangeUser(Server::AuthOp::Unlink, Body({{"provider", provider}}), true, std::move(done));
}

void CloudAuth::UpdateDisplayName(const std::string& name, std::function<void(const Answer<Unit>&)> done) {
    // Passes false, so a new name updates user_ without raising StateChanged.
    ChangeUser(Server::AuthOp::Profile, Body({{"displayName", name}}), false,
               [done = std::move(done)](const Answer<User>& answer) {
                   // The wrapper handed to ChangeUser is never empty, so a missing done has to be
                   // caught here.
                   if (!done) return;
                   done(answer.Succeeded() ? Answer<Unit>::Ok({}) : Answer<Unit>::Fault(answer.error));
               });
}

void CloudAuth::SignOut() {
    if (!user_) return;
    // After the calls already asked for, which still speak for the account.
    cloud_.worker.Post([&session = cloud_.session] { session.Forget(); });
    // Cleared at once, so CurrentUser is empty as soon as SignOut returns; only the event waits
    // for the queue.
    user_.reset();
    cloud_.mainThread.Post([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) StateChanged.Invoke();
    });
}

void CloudAuth::DeleteUser(std::function<void(const Answer<Unit>&)> done) {
    if (!user_) return NotSignedIn(std::move(done));
    cloud_.worker.Post([this, &cloud = cloud_, alive = std::weak_ptr<bool>(alive_), done = std::move(done)]() mutable {
        Server::Reply reply = cloud.Authorized([&](const std::string& token) {
            return cloud.link.Accounts(token, Server::AuthOp::Delete, "");
        });
        // Forgotten on the worker, before the next queued call could present the deleted account's
        // token. After a failure the session and user_ both stay.
        if (reply.ok()) cloud.session.Forget();
        cloud.mainThread.Post([this, alive, ok = reply.ok(), why = FailureText(reply), done = std::move(done)] {
            if (!alive.lock()) return;
            if (ok) Become(std::nullopt, true);
            if (done) done(ok ? Answer<Unit>::Ok({}) : Answer<Unit>::Fault(why));
        });
    });
}

}  // namespace Platform
