/*
 * Creates, signs in, links, edits and deletes accounts, and hands out their session tokens.
 * HandleAccounts first serves the three operations that need no signed-in caller, then requires a
 * player and loads its account for the others. Session makes accounts and tokens, and
 * ReadCredential turns a provider's token into a verified subject. A storage failure returns at
 * once with earlier writes still in place, so the caller must run this inside a transaction that
 * is undone when the reply is not ok, as Backend does.
 */
#include "server/accounts.h"

#include <nlohmann/json.hpp>

#include "server/crypto_util.h"
#include "server/function_args.h"
#include "server/json_input.h"
#include "server/limits.h"

namespace Server {

using nlohmann::json;

namespace {

constexpr size_t kUidLength = 28;
constexpr size_t kMaxDisplayName = 256;

bool NewUid(std::string& uid) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uid.clear();
    while (uid.size() < kUidLength) {
        // Bytes of 248 and above are dropped, so one round may leave the uid short; further rounds
        // fill it, and the size test discards the surplus.
        std::string bytes;
        if (!RandomBytes(kUidLength, bytes)) return false;
        // The bytes are read as unsigned because a plain char may be negative and would give a
        // negative index. The highest accepted byte, 247, gives index 61, the final '9'.
        for (unsigned char c : bytes)
            if (c < 248 && uid.size() < kUidLength) uid += kAlphabet[c % 62];  // 248 = 4 * 62: no bias
    }
    return true;
}

// Lists provider names only and leaves their subjects out. An account counts as anonymous when it
// has no links, so unlinking the last provider makes it anonymous again.
json UserJson(const Account& a) {
    json providers = json::array();
    for (auto& [provider, subject] : a.providers) providers.push_back(provider);
    return {{"uid", a.uid},
            {"displayName", a.displayName},
            {"isAnonymous", a.providers.empty()},
            {"providers", providers},
            {"createdAt", a.createdMs}};
}

Reply Failed() { return Reply::Error(Status::Internal, "Storage failed"); }

// Holds references to the core and the services, so it must not outlive the call that made it.
class Session {
public:
    Session(Core& core, const AccountServices& services) : core_(core), services_(services) {}

    // A new ID token and refresh token for the account.
    Reply Open(const Account& account) {
        std::string raw;
        if (!RandomBytes(32, raw)) return Reply::Error(Status::Internal, "No random bytes");
        std::string refresh = Base64UrlEncode(raw);
        // Storage gets only the hash, and the plain token goes to the client alone. The hash is
        // taken over the encoded text, not the raw bytes, and the Refresh operation has to hash
        // the same form to find it.
        if (!core_.storage.PutRefreshToken(Hex(Sha256(refresh)), account.uid, core_.clock.NowMs())) return Failed();
        return Answer(account, refresh);
    }

    // Issues a fresh ID token but passes the refresh token through, so Refresh returns the one the
    // client sent and Open the one it has just stored.
    Reply Answer(const Account& account, const std::string& refresh) {
        return Reply::Json(Dump({{"idToken", services_.tokens.Issue(account.uid, core_.clock.NowMs())},
                                 {"refreshToken", refresh},
                                 {"expiresIn", services_.tokens.LifetimeSeconds()},
                                 {"user", UserJson(account)}}));
    }

    // On success the account is in made and the reply is an empty ok one that callers use only as
    // a signal; they then call Open for the real answer.
    Reply Create(std::optional<std::pair<std::string, std::string>> link, const std::string& name, Account& made) {
        std::optional<Account> existing;
        // Draws again while the uid already belongs to an account.
        do {
            if (!NewUid(made.uid)) return Reply::Error(Status::Internal, "No random bytes");
            if (!core_.storage.GetAccount(made.uid, existing)) return Failed();
        } while (existing);
        made.displayName = name;
        made.createdMs = core_.clock.NowMs();
        if (!core_.storage.PutAccount(made)) return Failed();
        if (link) {
            // The link is stored after the account it refers to, then added to made as well, so
            // that the reply shows the provider without reading the account again.
            if (!core_.storage.LinkProvider(made.uid, link->first, link->second)) return Failed();
            made.providers.push_back(*link);
        }
        return Reply::Json("");
    }

private:
    Core& core_;
    const AccountServices& services_;
};

// The provider and the verified subject of a credential in the body.
Reply ReadCredential(Core& core, const AccountServices& services, const json& body, VerifiedId& id) {
    FunctionArgs args(body);
    auto provider = args.Text("provider", kMaxTextBytes);
    auto token = args.Text("idToken", 16384);
    // Both fields are read before this single check, and they are dereferenced only once it has
    // passed.
    if (!args.ok()) return Reply::Error(Status::InvalidArgument, args.problem());
    if (*provider != kGoogleProvider) return Reply::Error(Status::InvalidArgument, "Unknown provider");
    if (!services.verifier.HasKeys())
        return Reply::Error(Status::Unauthenticated, "No identity provider is configured");
    std::string why;
    if (!services.verifier.Verify(*token, core.clock.NowMs(), id, why))
        return Reply::Error(Status::Unauthenticated, why);
    return Reply::Json("");
}

}  // namespace

Reply HandleAccounts(Core& core, const AccountServices& services, const Identity& who, AuthOp op, const json& body) {
    Session session(core, services);
    if (op == AuthOp::Anonymous) {
        Account made;
        Reply created = session.Create(std::nullopt, "", made);
        return created.ok() ? session.Open(made) : created;
    }
    if (op == AuthOp::Refresh) {
        FunctionArgs args(body);
        auto refresh = args.Text("refreshToken", 1024);
        if (!args.ok()) return Reply::Error(Status::InvalidArgument, args.problem());
        std::optional<std::string> uid;
        std::optional<Account> account;
        if (!core.storage.FindRefreshToken(Hex(Sha256(*refresh)), uid)) return Failed();
        if (uid && !core.storage.GetAccount(*uid, account)) return Failed();
        // An unknown token and one whose account is gone both leave account empty, so they get the
        // same reply.
        if (!account) return Reply::Error(Status::Unauthenticated, "The refresh token is not valid");
        return session.Answer(*account, *refresh);
    }
    if (op == AuthOp::SignIn) {
        VerifiedId id;
        Reply credential = ReadCredential(core, services, body, id);
        if (!credential.ok()) return credential;
        std::optional<std::string> uid;
        std::optional<Account> account;
        if (!core.storage.FindByProvider(kGoogleProvider, id.subject, uid)) return Failed();
        if (uid && !core.storage.GetAccount(*uid, account)) return Failed();
        if (account) return session.Open(*account);
        // Reached when no account has this credential. The provider's name becomes the display
        // name only here; later sign-ins leave the stored name alone.
        Account made;
        Reply created = session.Create(std::pair{std::string(kGoogleProvider), id.subject}, id.name, made);
        return created.ok() ? session.Open(made) : created;
    }

    // The rest act on the caller's own account.
    if (!who.IsPlayer()) return Reply::Error(Status::Unauthenticated, "Sign in first");
    std::optional<Account> account;
    // Backend::Authenticate also checks the account, but under a lock it has released by now, so
    // the account may have been deleted in between.
    if (!core.storage.GetAccount(who.uid, account)) return Failed();
    if (!account) return Reply::Error(Status::Unauthenticated, "The account no longer exists");
    switch (op) {
        case AuthOp::Link: {
            VerifiedId id;
            Reply credential = ReadCredential(core, services, body, id);
            if (!credential.ok()) return credential;
            std::optional<std::string> owner;
            if (!core.storage.FindByProvider(kGoogleProvider, id.subject, owner)) return Failed();
            if (owner && *owner != who.uid)
                return Reply::Error(Status::AlreadyExists, "The credential is already linked to another account");
            // Linking one's own credential a second time passes the owner check above and is
            // refused here, as is a second Google credential.
            for (auto& [provider, subject] : account->providers)
                if (provider == kGoogleProvider)
                    return Reply::Error(Status::AlreadyExists, "The account is already linked to google.com");
            if (!core.storage.LinkProvider(who.uid, kGoogleProvider, id.subject)) return Failed();
            account->providers.emplace_back(kGoogleProvider, id.subject);
            return Reply::Json(Dump({{"user", UserJson(*account)}}));
        }
        case AuthOp::Unlink: {
            FunctionArgs args(body);
            auto provider = args.Text("provider", kMaxTextBytes);
            if (!args.ok()) return Reply::Error(Status::InvalidArgument, args.problem());
            auto& links = account->providers;
            // The local copy is searched first, so a missing link is reported without touching
            // storage; the entry is erased only after storage has dropped it, and the reply shows
            // the links that remain.
            auto it = std::find_if(links.begin(), links.end(), [&](auto& p) { return p.first == *provider; });
            if (it == links.end()) return Reply::Error(Status::NotFound, "The account is not linked to that provider");
            if (!core.storage.UnlinkProvider(who.uid, *provider)) return Failed();
            links.erase(it);
            return Reply::Json(Dump({{"user", UserJson(*account)}}));
        }
        case AuthOp::Profile: {
            FunctionArgs args(body);
            auto name = args.Text("displayName", kMaxDisplayName);
            if (!args.ok()) return Reply::Error(Status::InvalidArgument, args.problem());
            // PutAccount takes a whole account, so the loaded one is changed and put back, which
            // keeps its creation time.
            account->displayName = *name;
            if (!core.storage.PutAccount(*account)) return Failed();
            return Reply::Json(Dump({{"user", UserJson(*account)}}));
        }
        case AuthOp::Delete:
            // ID tokens issued earlier may not have expired yet, but Authenticate refuses them
            // once the account is gone.
            if (!core.storage.DeleteAccount(who.uid)) return Failed();
            return Reply::Json("{}");
        // The operations served above the switch have already returned, so only an unknown value
        // gets here.
        default: break;
    }
    return Reply::Error(Status::InvalidArgument, "Unknown account operation");
}

}  // namespace Server
