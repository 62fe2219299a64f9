#pragma once
// Accounts kept in memory, in this process: anonymous users with generated ids, display names, linked
// credentials. A stand-in for tests that choose the ids (the game itself uses cloud_auth.h).
#include <functional>
#include <optional>

#include "engine/main_thread_queue.h"
#include "platform/cloud/auth.h"

namespace Platform {

class EmbeddedAuth : public Auth {
public:
    // newUid makes the id of a new anonymous user (a random 28-character id by default).
    explicit EmbeddedAuth(Engine::MainThreadQueue& mainThread, std::function<std::string()> newUid = {});

    std::optional<User> CurrentUser() const override { return user_; }
    void SignInAnonymously(std::function<void(const Answer<User>&)> done) override;
    void SignInWithCredential(const Credential& credential, std::function<void(const Answer<User>&)> done) override;
    void LinkWithCredential(const Credential& credential, std::function<void(const Answer<User>&)> done) override;
    void Unlink(const std::string& provider, std::function<void(const Answer<User>&)> done) override;
    void UpdateDisplayName(const std::string& name, std::function<void(const Answer<Unit>&)> done) override;
    void SignOut() override;
    void DeleteUser(std::function<void(const Answer<Unit>&)> done) override;

    // Restores a user signed in earlier (the remembered session).
    void Restore(User user) { user_ = std::move(user); }

private:
    template <class T>
    void Reply(std::function<void(const Answer<T>&)> done, Answer<T> answer, bool stateChanged);

    Engine::MainThreadQueue& mainThread_;
    std::function<std::string()> newUid_;
    std::optional<User> user_;
};

}  // namespace Platform
