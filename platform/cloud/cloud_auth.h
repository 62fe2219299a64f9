#pragma once
// The accounts of a backend reached through a link: sign-in (anonymous or with a Google credential),
// links, names, sign-out and deletion. Calls run on the cloud's worker; the answers, and the state events
// that go with them, reach the caller on the main thread. The account signed in at the last run is the
// current one from the start.
#include <memory>
#include <optional>

#include "platform/cloud/auth.h"
#include "platform/cloud/cloud_context.h"

namespace Platform {

class CloudAuth : public Auth {
public:
    explicit CloudAuth(CloudContext& cloud);
    ~CloudAuth() override;

    std::optional<User> CurrentUser() const override { return user_; }
    void SignInAnonymously(std::function<void(const Answer<User>&)> done) override;
    void SignInWithCredential(const Credential& credential, std::function<void(const Answer<User>&)> done) override;
    void LinkWithCredential(const Credential& credential, std::function<void(const Answer<User>&)> done) override;
    void Unlink(const std::string& provider, std::function<void(const Answer<User>&)> done) override;
    void UpdateDisplayName(const std::string& name, std::function<void(const Answer<Unit>&)> done) override;
    void SignOut() override;
    void DeleteUser(std::function<void(const Answer<Unit>&)> done) override;

private:
    // Runs an account operation of the current account on the worker; the {"user"} answer becomes the
    // current user on the main thread.
    void ChangeUser(Server::AuthOp op, std::string body, bool stateChanged, std::function<void(const Answer<User>&)> done);
    // A session answer (a sign-in) becomes the current user.
    void SignIn(Server::AuthOp op, std::string body, std::function<void(const Answer<User>&)> done);
    // On the main thread: the current user is now this (none: signed out).
    void Become(std::optional<User> user, bool stateChanged);
    template <class T>
    void NotSignedIn(std::function<void(const Answer<T>&)> done);

    CloudContext& cloud_;
    std::optional<User> user_;  // the main thread's view
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Platform
