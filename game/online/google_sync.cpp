/*
 * Runs the Google link as a chain of asynchronous answers, each step starting the next from its
 * callback. The sign-in yields an ID token, which is linked as a credential to the current user,
 * or to an anonymous one created first when nobody is signed in. A link refused because the Google
 * account is taken becomes a sign-in with the same token, after which the player's cache is
 * cleared and the startup scene reloaded. auth is the gate for all of it: it stays null until the
 * dependency check succeeds, and sign-in is refused until then. Callbacks are wrapped in Guarded,
 * so late answers do nothing.
 */
#include "game/online/google_sync.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "framework/build.h"
#include "framework/director.h"
#include "game/progress/player.h"
#include "platform/cloud/cloud_app.h"
#include "platform/localization.h"

namespace Velorin {
namespace {

constexpr const char* kTag = "[Cloud] ";

std::string Describe(const Platform::User& user) { return user.displayName + " (" + user.uid + ")"; }

}  // namespace

void GoogleSync::Awake() {
    // An ID set on the component wins; the build is searched only when it is empty, and without a
    // Build it stays empty.
    if (webClientId.empty())
        if (Build* build = world().FindObjectOfType<Build>(true)) webClientId = build->webClientId;
    configuration = {webClientId, true, true, false};
    signIn_ = Platform::GoogleSignIn::Of(world());
    Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
    if (!cloud) {
        Engine::Log::Error("Dependency check was not completed. Error : there are no cloud services");
        return;
    }
    // Two results stop here: a check that did not run to its end, and one that ended with a status
    // other than Available. Either leaves auth null, so a later press of the button ends in
    // Failed.
    cloud->CheckAndFixDependencies(world().mainThread(), Guarded([this](const Platform::Answer<Platform::DependencyStatus>& task) {
        if (!task.Succeeded()) {
            Engine::Log::Error("Dependency check was not completed. Error : " + task.error);
            return;
        }
        if (task.value != Platform::DependencyStatus::Available) {
            Engine::Log::Error(std::string("Could not resolve all dependencies: ") + Platform::ToString(task.value));
            return;
        }
        // Looked up again when the answer arrives, so the callback does not hold on to the pointer
        // from before the wait.
        Platform::CloudApp* services = Platform::CloudApp::Of(world());
        auth = services ? services->auth : nullptr;
        Refresh();
    }));
}

bool GoogleSync::LinkedWithGoogle() const {
    // No auth and no current user both read as "not linked", so callers need no null check of
    // their own.
    std::optional<Platform::User> user = auth ? auth->CurrentUser() : std::nullopt;
    return user && std::find(user->providers.begin(), user->providers.end(), Platform::kGoogleProviderId) !=
                       user->providers.end();
}

void GoogleSync::SetLabel(const char* term) {
    Platform::Localization* localization = Platform::Localization::Of(world());
    // Without a localization the term itself becomes the text.
    if (Engine::Label* label = textButtonSync.Get()) label->SetText(localization ? localization->Translate(term) : term);
}

void GoogleSync::Refresh() { SetLabel(LinkedWithGoogle() ? "Unsync" : "Sync"); }

void GoogleSync::Fail(const std::string& line) {
    Engine::Log::Error(line);
    Failed.Invoke();
}

void GoogleSync::OnClickButtonSync() {
    Started.Invoke();
    // A true answer also proves that auth is set, which UnlinkGoogleAccount relies on, as it uses
    // auth unchecked.
    if (LinkedWithGoogle()) UnlinkGoogleAccount();
    else SignInGoogleAccount(false);
}

void GoogleSync::OnClickButtonSave() { SignInGoogleAccount(true); }
void GoogleSync::OnClickButtonLoad() { SignInGoogleAccount(false); }

void GoogleSync::SignInGoogleAccount(bool rewrite) {
    // The later steps call auth without testing it again, so this check has to stay ahead of the
    // whole chain.
    if (!signIn_ || !auth) return Fail("[Google] There is no Google sign-in on this device");
    signIn_->Configure(configuration);
    signIn_->EnableDebugLogging(true);
    Engine::Log::Info("[Google] Trying to sign in google account");
    signIn_->SignIn(Guarded([this, rewrite](const Platform::Answer<Platform::GoogleAccount>& task) {
        OnAuthenticationFinished(task, rewrite);
    }));
}

void GoogleSync::OnAuthenticationFinished(const Platform::Answer<Platform::GoogleAccount>& task, bool rewrite) {
    // A fault can come without a text; the log then gets a fixed line instead of an empty reason.
    if (task.IsFaulted())
        return Fail(task.error.empty() ? "[Google] Got Unexpected Exception?!?" : "[Google] Got Error: " + task.error);
    // A cancel is the player's choice and is logged as information, but Failed is still raised so
    // that whoever reacted to Started learns that the attempt is over.
    if (task.IsCanceled()) {
        Engine::Log::Info("[Google] Canceled");
        Failed.Invoke();
        return;
    }
    Engine::Log::Info("[Google] Welcome: " + task.value.displayName + "!");
    Engine::Log::Info("[Google] Email = " + task.value.email);
    Engine::Log::Info("[Google] Trying to link the account");
    PrepareLink(task.value.idToken, rewrite);
}

void GoogleSync::PrepareLink(const std::string& idToken, bool rewrite) {
    Platform::Credential credential{Platform::kGoogleProviderId, idToken};
    // A user who is already signed in keeps the account: the credential is added to it. Only
    // without one is an anonymous account made to carry the link.
    if (auth->CurrentUser()) return LinkWithCredential(credential, idToken, rewrite);
    Engine::Log::Info(std::string(kTag) + "Signing in anonymously before the link");
    // The token arrives here as a reference into the sign-in answer, so the callback takes copies
    // that outlive that answer.
    auth->SignInAnonymously(Guarded([this, credential, idToken, rewrite](const Platform::Answer<Platform::User>& task) {
        if (!task.Succeeded())
            return Fail(std::string(kTag) + "Anonymous sign-in " + (task.IsCanceled() ? "was cancelled" : "failed: " + task.error));
        LinkWithCredential(credential, idToken, rewrite);
    }));
}

// rfind from position 0 can match only at the start: "ALREADY_EXISTS: x" counts, "x
// ALREADY_EXISTS" does not.
bool GoogleSync::LinkedElsewhere(const std::string& error) { return error.rfind("ALREADY_EXISTS", 0) == 0; }

void GoogleSync::LinkWithCredential(const Platform::Credential& credential, const std::string& idToken, bool rewrite) {
    // The token travels along for the fallback, which builds a fresh credential from it.
    auth->LinkWithCredential(credential, Guarded([this, idToken, rewrite](const Platform::Answer<Platform::User>& task) {
        if (task.IsCanceled()) return Fail(std::string(kTag) + "The link was cancelled");
        if (task.IsFaulted()) {
            // Only a Google account that belongs to another account leads there; any other failure
            // (the network, a refused token) must not switch the player to a new account.
            if (!LinkedElsewhere(task.error)) return Fail(std::string(kTag) + "The link failed: " + task.error);
            Engine::Log::Info(std::string(kTag) + "The Google account is linked to another account: signing in with it");
            return SignInWithGoogleCredential(idToken, rewrite);
        }
        Engine::Log::Info(std::string(kTag) + "Linked: " + Describe(task.value));
        // Only the Google client signs out. The account in auth stays signed in and keeps its new
        // link.
        if (signIn_) signIn_->SignOut();
        SetLabel("Unsync");
        Completed.Invoke();
    }));
}

void GoogleSync::SignInWithGoogleCredential(const std::string& idToken, bool rewrite) {
    // Read before the sign-in replaces the current user; it serves the log line alone.
    std::optional<Platform::User> current = auth->CurrentUser();
    Engine::Log::Info(std::string(kTag) + "Signing in with the Google account instead of " + (current ? current->uid : "nobody"));
    auth->SignInWithCredential({Platform::kGoogleProviderId, idToken}, Guarded([this](const Platform::Answer<Platform::User>& task) {
        if (task.IsCanceled()) return Fail(std::string(kTag) + "The sign-in was cancelled");
        if (task.IsFaulted()) return Fail(std::string(kTag) + "The sign-in failed: " + task.error);
        Engine::Log::Info(std::string(kTag) + "Signed in: " + Describe(task.value));
        if (signIn_) signIn_->SignOut();
        // Raised before the reload, while listeners in the current scene can still hear it.
        Completed.Invoke();
        // The record on the device is the other account's no longer: the start downloads this one's.
        Framework::Director* director = Framework::Director::Of(world());
        // With a director only its registered Player counts; the world is searched just when there
        // is no director. The cache must be cleared before the reload, or the start could find the
        // old record.
        Player* player = director ? director->Get<Player>("Player") : world().FindObjectOfType<Player>(true);
        if (player) player->ClearCache();
        world().application().ReloadStartupScene();
    }));
}

void GoogleSync::UnlinkGoogleAccount() {
    Engine::Log::Info(std::string(kTag) + "Trying to unlink the Google account");
    auth->Unlink(Platform::kGoogleProviderId, Guarded([this](const Platform::Answer<Platform::User>& task) {
        // A cancel or a fault leaves the label as it was, since the link still stands.
        if (task.IsCanceled()) return Fail(std::string(kTag) + "The unlink was cancelled");
        if (task.IsFaulted()) return Fail(std::string(kTag) + "The unlink failed: " + task.error);
        Engine::Log::Info(std::string(kTag) + "Unlinked");
        SetLabel("Sync");
        Completed.Invoke();
    }));
}

}  // namespace Velorin
