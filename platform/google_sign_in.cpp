/*
 * Provides a sign-in that asks for a name and signs a token for it locally. SignIn runs the
 * prompt, opens the identity once a name arrives, signs, and posts the result to the main-thread
 * queue. KeySet goes through the same Open, so the keys it returns belong to the identity that
 * signs the tokens.
 */
#include "platform/google_sign_in.h"

#include "engine/log.h"
#include "engine/world.h"
#include "server/clock.h"
#include "server/dev_identity.h"

namespace Platform {

GoogleSignIn* GoogleSignIn::Of(const Engine::World& world) { return world.Service<GoogleSignIn>(); }

DevGoogleSignIn::DevGoogleSignIn(Engine::MainThreadQueue& mainThread, std::filesystem::path identityFolder)
    : mainThread_(mainThread), folder_(std::move(identityFolder)) {}

DevGoogleSignIn::~DevGoogleSignIn() = default;

bool DevGoogleSignIn::Open(std::string& error) {
    if (identity_) return true;
    auto identity = std::make_unique<Server::DevIdentity>();
    if (!identity->Open(folder_.string(), error)) return false;
    // Stored only after a successful open, so a failed attempt leaves identity_ null and the next
    // call tries again.
    identity_ = std::move(identity);
    return true;
}

std::string DevGoogleSignIn::KeySet() {
    std::string error;
    if (Open(error)) return identity_->KeySet();
    Engine::Log::Error("[Google] The development identity in \"" + folder_.string() + "\" cannot be used: " + error);
    return {};
}

void DevGoogleSignIn::SignIn(std::function<void(const Answer<GoogleAccount>&)> done) {
    auto answer = [this, done = std::move(done)](Answer<GoogleAccount> a) {
        mainThread_.Post([done, a = std::move(a)] {
            if (done) done(a);
        });
    };
    if (!prompt_) return answer(Answer<GoogleAccount>::Fault("there is no way to ask for an account on this device"));
    // The prompt may answer after SignIn has returned, and its callback uses this object, which
    // must still exist then.
    prompt_([this, answer](std::optional<std::string> name) {
        if (!name || name->empty()) return answer(Answer<GoogleAccount>::Cancel());
        std::string error;
        if (!Open(error)) return answer(Answer<GoogleAccount>::Fault("the development identity cannot be used: " + error));
        // The configuration is read when the name arrives, so a Configure call made while the
        // prompt is open still counts.
        std::string token = identity_->SignIdToken(*name, configuration_.webClientId, Server::SystemClock().NowMs());
        if (token.empty()) return answer(Answer<GoogleAccount>::Fault("the development identity signed nothing"));
        if (debug_) Engine::Log::Debug("[Google] Signed in " + *name + " for " + configuration_.webClientId);
        answer(Answer<GoogleAccount>::Ok({token, *name, configuration_.requestEmail ? *name + "@dev.invalid" : ""}));
    });
}

}  // namespace Platform
