/*
 * Holds at most one signed-in user in memory and changes it at once, inside the call, while the
 * outcome is told later through the main-thread queue. The operations check their preconditions,
 * edit the user and pass the outcome to Reply, so CurrentUser shows the new state before the
 * callback runs. Reply also raises StateChanged when the user or its providers changed; a new
 * display name does not raise it.
 */
#include "platform/cloud/embedded_auth.h"

#include <algorithm>
#include <random>

namespace Platform {
namespace {
std::string RandomUid() {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::mt19937_64 gen(device());
    // The array's size counts the closing null, so the last index is sizeof - 2: 63 bytes, 62
    // characters, indexes 0 to 61.
    std::uniform_int_distribution<int> pick(0, sizeof kAlphabet - 2);
    std::string uid;
    for (int i = 0; i < 28; ++i) uid += kAlphabet[pick(gen)];
    return uid;
}
}  // namespace

EmbeddedAuth::EmbeddedAuth(Engine::MainThreadQueue& mainThread, std::function<std::string()> newUid)
    : mainThread_(mainThread), newUid_(newUid ? std::move(newUid) : RandomUid) {}

template <class T>
void EmbeddedAuth::Reply(std::function<void(const Answer<T>&)> done, Answer<T> answer, bool stateChanged) {
    mainThread_.Post([this, done = std::move(done), answer = std::move(answer), stateChanged] {
        // Listeners of the state hear first, so done runs after they have handled the change.
        if (stateChanged) StateChanged.Invoke();
        if (done) done(answer);
    });
}

void EmbeddedAuth::SignInAnonymously(std::function<void(const Answer<User>&)> done) {
    // Must be taken before user_ is filled. A user already signed in, anonymous or not, is
    // returned as it is, and no change is raised.
    bool changed = !user_;
    if (!user_) user_ = User{newUid_(), "", true, {}};
    Reply(std::move(done), Answer<User>::Ok(*user_), changed);
}

void EmbeddedAuth::SignInWithCredential(const Credential& credential, std::function<void(const Answer<User>&)> done) {
    if (credential.provider.empty() || credential.idToken.empty())
        return Reply(std::move(done), Answer<User>::Fault("Invalid credential"), false);
    // The embedded service knows one account per token: the id derives from it.
    User u{"cred_" + std::to_string(std::hash<std::string>{}(credential.provider + credential.idToken)), "", false,
           {credential.provider}};
    // Replaces any current user, whose id, name and providers are not carried over;
    // LinkWithCredential keeps them.
    user_ = u;
    Reply(std::move(done), Answer<User>::Ok(u), true);
}

void EmbeddedAuth::LinkWithCredential(const Credential& credential, std::function<void(const Answer<User>&)> done) {
    if (!user_) return Reply(std::move(done), Answer<User>::Fault("No signed-in user"), false);
    if (credential.provider.empty() || credential.idToken.empty())
        return Reply(std::move(done), Answer<User>::Fault("Invalid credential"), false);
    auto& p = user_->providers;
    if (std::find(p.begin(), p.end(), credential.provider) != p.end())
        return Reply(std::move(done), Answer<User>::Fault("Provider already linked"), false);
    p.push_back(credential.provider);
    user_->isAnonymous = false;
    Reply(std::move(done), Answer<User>::Ok(*user_), true);
}

void EmbeddedAuth::Unlink(const std::string& provider, std::function<void(const Answer<User>&)> done) {
    if (!user_) return Reply(std::move(done), Answer<User>::Fault("No signed-in user"), false);
    auto& p = user_->providers;
    auto it = std::find(p.begin(), p.end(), provider);
    if (it == p.end()) return Reply(std::move(done), Answer<User>::Fault("Provider not linked"), false);
    p.erase(it);
    // Removing the last provider makes the account anonymous again; with one of two left it is
    // not.
    user_->isAnonymous = p.empty();
    Reply(std::move(done), Answer<User>::Ok(*user_), true);
}

void EmbeddedAuth::UpdateDisplayName(const std::string& name, std::function<void(const Answer<Unit>&)> done) {
    if (!user_) return Reply(std::move(done), Answer<Unit>::Fault("No signed-in user"), false);
    user_->displayName = name;
    Reply(std::move(done), Answer<Unit>::Ok({}), false);
}

void EmbeddedAuth::SignOut() {
    if (!user_) return;
    user_.reset();
    // T is named because an empty callback gives nothing to deduce it from. Only StateChanged
    // comes of this reply.
    Reply<Unit>({}, Answer<Unit>::Ok({}), true);
}

void EmbeddedAuth::DeleteUser(std::function<void(const Answer<Unit>&)> done) {
    if (!user_) return Reply(std::move(done), Answer<Unit>::Fault("No signed-in user"), false);
    user_.reset();
    Reply(std::move(done), Answer<Unit>::Ok({}), true);
}

}  // namespace Platform
