/*
 * Keeps one session consistent across threads, from the saved file or a backend answer to the
 * token a call presents. mutex_ guards the fields and is never held across a request to the link.
 * refreshMutex_ is taken before it and held through a refresh, so threads that find the same token
 * stale queue up and can use the first one's result. Token and Renew lead to Refresh, which ends
 * in Adopt, in Forget or with the session unchanged. mutex_ is not recursive, so code holding it
 * must not call a method that locks it.
 */
#include "platform/cloud/cloud_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/file_read.h"
#include "engine/file_write.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace Platform {
namespace {

using nlohmann::json;

constexpr size_t kMaxSessionFileBytes = 64 << 10;

// Bytes that are not valid UTF-8 become the replacement character; with the default handler dump
// would throw.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// {"uid", "displayName", "isAnonymous", "providers", "createdAt"}; none when it lacks a usable uid.
std::optional<User> UserFrom(const json& value) {
    if (!value.is_object()) return std::nullopt;
    auto uid = value.find("uid");
    if (uid == value.end() || !uid->is_string() || uid->get<std::string>().empty()) return std::nullopt;
    User user;
    user.uid = uid->get<std::string>();
    // Only uid is required. From here on, a field that is missing or of another type keeps its
    // default instead of failing the whole user.
    if (auto name = value.find("displayName"); name != value.end() && name->is_string()) user.displayName = name->get<std::string>();
    if (auto providers = value.find("providers"); providers != value.end() && providers->is_array())
        for (const json& p : *providers)
            if (p.is_string()) user.providers.push_back(p.get<std::string>());
    auto anonymous = value.find("isAnonymous");
    // Without a boolean the providers decide: {"uid":"u1"} alone gives true, and the same with one
    // provider listed gives false.
    user.isAnonymous = anonymous != value.end() && anonymous->is_boolean() ? anonymous->get<bool>()
                                                                           : user.providers.empty();
    if (auto created = value.find("createdAt"); created != value.end() && created->is_number_integer())
        user.createdAtMs = created->get<int64_t>();
    return user;
}

// The keys must match those UserFrom reads, or a saved user would lose fields at the next start.
json UserJson(const User& user) {
    return {{"uid", user.uid},
            {"displayName", user.displayName},
            {"isAnonymous", user.isAnonymous},
            {"providers", user.providers},
            {"createdAt", user.createdAtMs}};
}

// Writes the text to a file that only its owner may read, through a temporary file renamed over it.
bool WritePrivate(const std::filesystem::path& file, const std::string& text, std::string& why) {
    return Engine::ReplaceFile(file, text, why, 0600);
}

}  // namespace

// A missing file is the normal signed-out start and logs nothing. One that cannot be read or is
// malformed is logged, and nobody is signed in then either.
CloudSession::CloudSession(CloudLink& link, std::filesystem::path file) : link_(link), file_(std::move(file)) {
    if (file_.empty()) return;
    Engine::FileRead read = Engine::ReadFile(file_, kMaxSessionFileBytes);
    if (read.status == Engine::FileRead::Status::Missing) return;
    const std::string shown = "[Cloud] The saved session \"" + file_.string() + "\" ";
    if (!read.ok()) {
        Engine::Log::Error(shown + "cannot be read: " + read.reason);
        return;
    }
    // Only its owner may read it; one left open to others is narrowed first.
    struct stat st {};
    // A mode of 0644 gives 0644 & 077 = 044, so it is set to 0600; 0600 gives 0 and is left alone.
    if (::stat(file_.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(file_.c_str(), 0600);
    std::string why;
    json saved = Engine::ParseJson(read.text, &why, 8);
    auto refresh = saved.is_object() ? saved.find("refreshToken") : saved.end();
    std::optional<User> user = saved.is_object() && saved.contains("user") ? UserFrom(saved["user"]) : std::nullopt;
    if (refresh == saved.end() || !refresh->is_string() || refresh->get<std::string>().empty() || !user) {
        Engine::Log::Error(shown + "is not a session" + (why.empty() ? "" : ": " + why) + "; nobody is signed in");
        return;
    }
    // The file holds no ID token, so idToken_ stays empty and the first Token() has to ask the
    // backend, while CurrentUser() can answer at once.
    refreshToken_ = refresh->get<std::string>();
    user_ = user;
}

// A lifetime of 3600 s gives min(60, 901) = 60 s. One of 40 s gives min(60, 11) = 11 s, so that
// token is used for 29 s.
std::chrono::milliseconds CloudSession::RenewalMargin(std::chrono::milliseconds lifetime) {
    // The backend counts expiry in whole seconds from its own second: a token may end up to one early.
    return std::min<std::chrono::milliseconds>(std::chrono::minutes(1), lifetime / 4 + std::chrono::seconds(1));
}

std::optional<User> CloudSession::CurrentUser() const {
    std::lock_guard lock(mutex_);
    return user_;
}

// While the key is not empty, Token() returns it before looking at the session and Renew() returns
// false.
void CloudSession::UseFixedToken(std::string key) {
    std::lock_guard lock(mutex_);
    fixed_ = std::move(key);
}

std::string CloudSession::Token() {
    std::string used;
    {
        std::lock_guard lock(mutex_);
        if (!fixed_.empty()) return fixed_;
        if (refreshToken_.empty()) return {};
        if (!idToken_.empty() && SteadyClock::now() < renewAt_) return idToken_;
        // Noted before the wait for refreshMutex_, so that the check after it can tell a token
        // another thread has just fetched from the stale one.
        used = idToken_;
    }
    std::lock_guard refreshing(refreshMutex_);
    {
        std::lock_guard lock(mutex_);
        if (idToken_ != used && SteadyClock::now() < renewAt_) return idToken_;  // renewed meanwhile
    }
    Refresh();
    // A refresh that failed for a passing reason leaves the old ID token in place, and it may
    // still have some of its margin left. After Forget() this is empty.
    std::lock_guard lock(mutex_);
    return idToken_;
}

// Does not look at renewAt_: the backend has refused the token, whatever the clock says about it.
bool CloudSession::Renew(const std::string& refused) {
    std::lock_guard refreshing(refreshMutex_);
    {
        std::lock_guard lock(mutex_);
        if (!fixed_.empty() || refreshToken_.empty()) return false;
        if (idToken_ != refused && !idToken_.empty()) return true;
    }
    return Refresh();
}

bool CloudSession::Refresh() {
    std::string refreshToken;
    {
        std::lock_guard lock(mutex_);
        refreshToken = refreshToken_;
    }
    if (refreshToken.empty()) return false;
    // Sent with mutex_ released, so CurrentUser() and Forget() need not wait for the network.
    Server::Reply reply = link_.Accounts("", Server::AuthOp::Refresh, Dump({{"refreshToken", refreshToken}}));
    {
        // Signed out (or in as someone else) while the refresh was under way: its answer is stale.
        std::lock_guard lock(mutex_);
        if (refreshToken_ != refreshToken) return false;
    }
    if (reply.ok()) {
        std::string why;
        if (Adopt(reply.json, why)) return true;
        Engine::Log::Error("[Cloud] The session could not be renewed: " + why);
        return false;
    }
    // With these two statuses the refresh token itself is taken as turned down, and the session is
    // dropped. Any other failure, such as Internal for an unreachable backend, keeps it for a
    // later try.
    if (reply.status == Server::Status::Unauthenticated || reply.status == Server::Status::InvalidArgument) {
        Engine::Log::Error("[Cloud] The session ended: " + FailureText(reply));
        Forget();
        // Runs with refreshMutex_ held and mutex_ free: the callback may call CurrentUser(), but
        // calling Renew() on this thread would lock refreshMutex_ twice.
        if (lost) lost();
        return false;
    }
    Engine::Log::Warning("[Cloud] The session could not be renewed: " + FailureText(reply));
    return false;
}

// Everything is checked before a field is touched, so a bad answer leaves the present session as
// it was.
std::optional<User> CloudSession::Adopt(const std::string& sessionJson, std::string& why) {
    json session = Engine::ParseJson(sessionJson, &why, 8);
    if (!session.is_object()) {
        if (why.empty()) why = "the session is not an object";
        return std::nullopt;
    }
    auto id = session.find("idToken");
    auto refresh = session.find("refreshToken");
    auto expires = session.find("expiresIn");
    std::optional<User> user = session.contains("user") ? UserFrom(session["user"]) : std::nullopt;
    if (id == session.end() || !id->is_string() || id->get<std::string>().empty() || refresh == session.end() ||
        !refresh->is_string() || refresh->get<std::string>().empty() || expires == session.end() ||
        !expires->is_number() || !(expires->get<double>() > 0) || !user) {
        why = "the session lacks a token, a refresh token, a lifetime or a user";
        return std::nullopt;
    }
    // The cap of 1e7 s keeps the product at 1e10 ms or less, well within int64_t. An expiresIn of
    // 3600 makes renewal due after 3540 s.
    auto lifetime = std::chrono::milliseconds(static_cast<int64_t>(std::min(expires->get<double>(), 1e7) * 1000));
    std::lock_guard lock(mutex_);
    idToken_ = id->get<std::string>();
    refreshToken_ = refresh->get<std::string>();
    renewAt_ = SteadyClock::now() + lifetime - RenewalMargin(lifetime);
    user_ = user;
    Save();
    return user;
}

std::optional<User> CloudSession::AdoptUser(const std::string& userAnswerJson) {
    json answer = Engine::ParseJson(userAnswerJson, nullptr, 8);
    std::optional<User> user = answer.is_object() && answer.contains("user") ? UserFrom(answer["user"]) : std::nullopt;
    if (!user) return std::nullopt;
    std::lock_guard lock(mutex_);
    // An answer that comes after a sign-out or a change of account finds no user or another uid,
    // and must not replace what is there now.
    if (!user_ || user_->uid != user->uid) return std::nullopt;
    user_ = user;
    Save();
    return user;
}

void CloudSession::Forget() {
    std::lock_guard lock(mutex_);
    idToken_.clear();
    refreshToken_.clear();
    user_.reset();
    if (file_.empty()) return;
    std::error_code error;
    std::filesystem::remove(file_, error);
}

// A failure is logged and not returned, because the session in memory still works for this run.
void CloudSession::Save() const {
    if (file_.empty() || !user_) return;
    std::string why;
    if (!WritePrivate(file_, Dump({{"refreshToken", refreshToken_}, {"user", UserJson(*user_)}}), why))
        Engine::Log::Error("[Cloud] The session cannot be kept in \"" + file_.string() + "\": " + why);
}

}  // namespace Platform
