#pragma once
// Accounts: the current user, sign-in, linking and state events. Answers arrive on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "platform/cloud/answer.h"

namespace Platform {

struct User {
    std::string uid;
    std::string displayName;
    bool isAnonymous = true;
    std::vector<std::string> providers;  // linked credential providers, e.g. "google.com"
    int64_t createdAtMs = 0;             // when the account was made, ms since 1970 UTC; 0 when unknown
};

constexpr const char* kGoogleProviderId = "google.com";

struct Credential {
    std::string provider;  // e.g. "google.com"
    std::string idToken;
};

class Auth {
public:
    virtual ~Auth() = default;
    // The signed-in user, or none.
    virtual std::optional<User> CurrentUser() const = 0;
    virtual void SignInAnonymously(std::function<void(const Answer<User>&)> done) = 0;
    virtual void SignInWithCredential(const Credential& credential, std::function<void(const Answer<User>&)> done) = 0;
    virtual void LinkWithCredential(const Credential& credential, std::function<void(const Answer<User>&)> done) = 0;
    virtual void Unlink(const std::string& provider, std::function<void(const Answer<User>&)> done) = 0;
    virtual void UpdateDisplayName(const std::string& name, std::function<void(const Answer<Unit>&)> done) = 0;
    virtual void SignOut() = 0;
    virtual void DeleteUser(std::function<void(const Answer<Unit>&)> done) = 0;

    // Raised on the main thread whenever the signed-in user changes (sign-in, sign-out, deletion).
    Engine::Event<> StateChanged;
};

}  // namespace Platform
