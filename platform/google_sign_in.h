#pragma once
// Google sign-in on the device: asks the player for a Google account and gives its ID token for the
// game's web client id. Answers arrive on the main thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/main_thread_queue.h"
#include "platform/cloud/answer.h"

namespace Engine {
class World;
}
namespace Server {
class DevIdentity;
}

namespace Platform {

struct GoogleSignInConfiguration {
    std::string webClientId;
    bool requestEmail = true;
    bool requestIdToken = true;
    bool useGameSignIn = false;
};

struct GoogleAccount {
    std::string idToken;
    std::string displayName;
    std::string email;
};

class GoogleSignIn {
public:
    virtual ~GoogleSignIn() = default;
    // The one the application registered on the world, or null.
    static GoogleSignIn* Of(const Engine::World& world);

    virtual void Configure(const GoogleSignInConfiguration& configuration) = 0;
    virtual void EnableDebugLogging(bool on) = 0;
    // Cancelled when the player declines.
    virtual void SignIn(std::function<void(const Answer<GoogleAccount>&)> done) = 0;
    virtual void SignOut() = 0;
};

// The desktop's sign-in, without Google: the development identity (server/dev_identity.h) signs an ID
// token for a name the player gives, which a backend that trusts its key set takes as a Google account
// ("dev:" + name). The key pair lives in a folder (made on first use).
class DevGoogleSignIn : public GoogleSignIn {
public:
    // Asks the player for a name and answers it, or none when the player declines.
    using NamePrompt = std::function<void(std::function<void(std::optional<std::string>)>)>;

    DevGoogleSignIn(Engine::MainThreadQueue& mainThread, std::filesystem::path identityFolder);
    ~DevGoogleSignIn() override;

    // The key set a backend must trust for these sign-ins; empty (with the reason logged) when the
    // folder cannot hold the key pair.
    std::string KeySet();
    void SetNamePrompt(NamePrompt prompt) { prompt_ = std::move(prompt); }

    void Configure(const GoogleSignInConfiguration& configuration) override { configuration_ = configuration; }
    void EnableDebugLogging(bool on) override { debug_ = on; }
    void SignIn(std::function<void(const Answer<GoogleAccount>&)> done) override;
    void SignOut() override {}

private:
    bool Open(std::string& error);

    Engine::MainThreadQueue& mainThread_;
    std::filesystem::path folder_;
    std::unique_ptr<Server::DevIdentity> identity_;
    GoogleSignInConfiguration configuration_;
    NamePrompt prompt_;
    bool debug_ = false;
};

}  // namespace Platform
