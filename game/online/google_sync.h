#pragma once
// The Google link of the settings screen: links the account to a Google account, unlinks it, or, when
// that Google account belongs to another account already, switches to that one and starts the game
// again on it.
//
// Lifecycle:
//   1. Awake     the sign-in configuration; the cloud's dependency check, after which the accounts are
//                taken and the label set
//   2. a button  Started; then exactly one of Completed or Failed, after its log line
//   3. OnDestroy answers still under way find the component gone and do nothing
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "platform/cloud/answer.h"
#include "platform/cloud/auth.h"
#include "platform/google_sign_in.h"

namespace Engine {
class Label;
}

namespace Velorin {

class GoogleSync : public Engine::Component {
public:
    // --- settings ---
    std::string webClientId;  // empty: the build's "online.webClientId"
    Engine::Handle<Engine::Label> textButtonSync;

    Platform::GoogleSignInConfiguration configuration;
    // The accounts, once the dependency check confirmed them (a service that outlives this component).
    Platform::Auth* auth = nullptr;

    Engine::Event<> Started;
    Engine::Event<> Completed;
    Engine::Event<> Failed;

    bool LinkedWithGoogle() const;
    // The label: "Unsync" when linked, "Sync" otherwise.
    void Refresh();
    void OnClickButtonSync();
    void OnClickButtonSave();
    void OnClickButtonLoad();

    // The steps; rewrite is carried through and changes nothing.
    void SignInGoogleAccount(bool rewrite);
    void OnAuthenticationFinished(const Platform::Answer<Platform::GoogleAccount>& task, bool rewrite);
    void PrepareLink(const std::string& idToken, bool rewrite);
    void LinkWithCredential(const Platform::Credential& credential, const std::string& idToken, bool rewrite);
    void SignInWithGoogleCredential(const std::string& idToken, bool rewrite);
    void UnlinkGoogleAccount();

protected:
    void Awake() override;

private:
    void SetLabel(const char* term);
    void Fail(const std::string& line);
    // The account service's refusal of a link because the Google account is linked to another account.
    static bool LinkedElsewhere(const std::string& error);
    template <class F>
    auto Guarded(F f) {
        return [alive = std::weak_ptr<bool>(alive_), f = std::move(f)](auto&&... args) mutable {
            if (alive.lock()) f(std::forward<decltype(args)>(args)...);
        };
    }

    Platform::GoogleSignIn* signIn_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velorin
