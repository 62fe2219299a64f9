#pragma once
// Who the cloud clients speak for: the signed-in account's ID token (kept in memory only) and its refresh
// token and user (kept between runs in a file only the owner may read), or a fixed key (maintainers).
// ID tokens are renewed before they expire, and once more when the backend refuses one; a refresh the
// backend refuses (the account is gone) forgets the session. Safe to use from any thread.
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/cloud/auth.h"
#include "platform/cloud/cloud_link.h"

namespace Platform {

class CloudSession {
public:
    // file: where the session is kept between runs; empty: nowhere. A saved session is read here.
    CloudSession(CloudLink& link, std::filesystem::path file);

    // The user of the session read from the file, or the one signed in since.
    std::optional<User> CurrentUser() const;
    // What to present: the fixed key when there is one, else the ID token, renewed first when it has
    // little time left (or none yet in this run). Empty when nobody is signed in.
    std::string Token();
    // After `refused` was refused as Unauthenticated: whether a new token is there to try again with
    // (renewed here unless another thread already did).
    bool Renew(const std::string& refused);
    // Takes a session answer of the backend ({"idToken", "refreshToken", "expiresIn", "user"}) and saves
    // it; none with the reason when the text is not one.
    std::optional<User> Adopt(const std::string& sessionJson, std::string& why);
    // Keeps the user of a {"user"} answer (a link, an unlink, a new name); none when the text has none.
    std::optional<User> AdoptUser(const std::string& userAnswerJson);
    // Signs out: nothing is presented any more and the file goes.
    void Forget();
    void UseFixedToken(std::string key);

    // Called (on the thread that found it) when a refresh finds the account gone; the session is
    // forgotten by then.
    std::function<void()> lost;

    // How long before its expiry a token is renewed: a minute, or a quarter of a short lifetime and a second.
    static std::chrono::milliseconds RenewalMargin(std::chrono::milliseconds lifetime);

private:
    using SteadyClock = std::chrono::steady_clock;
    // Asks the backend for a new ID token; false when it did not give one. Under refreshMutex_.
    bool Refresh();
    void Save() const;  // under mutex_

    CloudLink& link_;
    const std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::mutex refreshMutex_;  // one refresh at a time
    std::string fixed_;
    std::string idToken_, refreshToken_;
    SteadyClock::time_point renewAt_{};
    std::optional<User> user_;
};

}  // namespace Platform
