// Accounts and tokens: sessions that expire and refresh, tokens that are forged, stale or another
// player's, ID tokens checked as OpenID Connect says, linking, and the development identity.
#include <sys/stat.h>

#include <filesystem>

#include "server/dev_identity.h"
#include "server/id_token_verifier.h"
#include "server/session_tokens.h"
#include "tests/server/backend_fixture.h"
#include "tests/server/test_keys.h"

namespace Testing {
namespace {

using Server::AuthOp;
using Server::DbMethod;
using Server::Identity;
using Server::Status;

// Exercises the backend's accounts and session tokens on a clock the test moves, and the ID token
// verifier on its own. The fixture puts the client id and the provider's key set into the options
// before the base SetUp opens the backend with them. For sign-in and linking, Claims builds a set
// that is valid at the test clock, a TestKeys pair signs it and Credential wraps the result. The
// session tests take their tokens from anonymous accounts instead, and Verify reduces an
// authentication to its status.
constexpr const char* kClient = "client-1.apps.example";

// Works on its own copy, so the caller's claims stay as they were. Only the keys named in changes
// are replaced: {"aud": "someone-else"} leaves issuer, subject and times valid, so a refusal has a
// single cause.
json With(json claims, const json& changes) {
    claims.update(changes);
    return claims;
}

// The process id keeps test processes running side by side apart. Anything left under the same
// name is removed first, since an old key or database would otherwise be opened instead of a new
// one being made. The caller removes the folder when done.
std::filesystem::path Folder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("velorin_auth_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Making RSA keys takes a while: one pair for the provider and one for a stranger serve every test.
TestKeys& ProviderKeys() {
    static TestKeys keys;
    return keys;
}
TestKeys& StrangerKeys() {
    static TestKeys keys("test-key");  // the provider's key id, another key
    return keys;
}

class AuthTest : public BackendFixture {
protected:
    void SetUp() override {
        options.webClientId = kClient;
        options.idKeySets.push_back({keys.Jwks(), Server::IdTokenVerifier::GoogleIssuers()});
        BackendFixture::SetUp();
    }
    json Claims(const std::string& sub) {
        // Claims count in seconds, the clock in milliseconds. Taking the time from the test clock
        // keeps the tokens valid whatever the real date is.
        int64_t now = clock.NowMs() / 1000;
        return {{"iss", "https://accounts.google.com"}, {"aud", kClient}, {"sub", sub},
                {"name", "Nova " + sub}, {"iat", now}, {"exp", now + 3600}};
    }
    json Credential(const std::string& token) { return {{"provider", "google.com"}, {"idToken", token}}; }
    Status Verify(const std::string& token) {
        Identity who;
        return backend->Authenticate(token, who).status;
    }
    TestKeys& keys = ProviderKeys();
};

TEST_F(AuthTest, ForgedExpiredAndStaleTokensAreRefused) {
    std::string token;
    Identity me = NewPlayer(&token);
    Identity who;
    ASSERT_TRUE(backend->Authenticate(token, who).ok());
    EXPECT_EQ(who.uid, me.uid);

    // The same signature over another account id.
    size_t dot = token.find('.');
    // A token is header.claims.signature, so dot ends the header and dot2 the claims. The forged
    // token swaps the middle part alone, and the one cut at dot2 has no signature at all.
    size_t dot2 = token.find('.', dot + 1);
    std::string forgedClaims = Base64Url(json{{"uid", "someone-else"}, {"iat", 1}, {"exp", 9999999999}}.dump());
    std::string forged = token.substr(0, dot + 1) + forgedClaims + token.substr(dot2);
    // Its token is well formed, names the same account and is issued at the same moment. Only a
    // check of the signature against the backend's own secret can tell it apart.
    Server::SessionTokens otherSecret(std::string(64, 'x'));
    // The header now claims that no signature is needed, while claims and signature are unchanged.
    // It would pass if the token were allowed to choose how it is checked.
    std::string noneAlg = Base64Url(R"({"alg":"none","typ":"JWT"})") + token.substr(dot);
    for (const std::string& bad : {forged, otherSecret.Issue(me.uid, clock.NowMs()), noneAlg, token.substr(0, dot2),
                                   std::string("garbage"), std::string(), token + "x"})
        EXPECT_EQ(Verify(bad), Status::Unauthenticated) << bad;

    // One second more than the default lifetime of 3600.
    clock.Advance(3601 * 1000);
    EXPECT_EQ(Verify(token), Status::Unauthenticated) << "an hour later";
}

TEST_F(AuthTest, AnotherPlayersTokenActsForThatPlayerOnly) {
    std::string aliceToken, bobToken;
    Identity alice = NewPlayer(&aliceToken);
    NewPlayer(&bobToken);
    Identity bearer;
    ASSERT_TRUE(backend->Authenticate(bobToken, bearer).ok());
    // bearer is whoever the token names, first Bob and later Alice. The same path with the same
    // kind of write is refused for one and allowed for the other, so the account behind the token
    // decides.
    EXPECT_EQ(Db(bearer, DbMethod::Patch, "players/" + alice.uid, {{"n", "hijacked"}}).status, Status::PermissionDenied);
    ASSERT_TRUE(backend->Authenticate(aliceToken, bearer).ok());
    EXPECT_TRUE(Db(bearer, DbMethod::Patch, "players/" + alice.uid, {{"n", "Alice"}}).ok());
}

TEST_F(AuthTest, SessionsRefreshUntilTheAccountIsDeleted) {
    Answer session = Auth(Identity::Nobody(), AuthOp::Anonymous);
    ASSERT_TRUE(session.ok());
    EXPECT_EQ(session.value["expiresIn"], 3600);
    EXPECT_EQ(session.value["user"]["isAnonymous"], true);
    std::string refresh = session.value["refreshToken"];
    // Two hours outlast the ID token's 3600 seconds, but the refresh token must still be good for
    // a new one.
    clock.Advance(2 * 3600 * 1000);
    EXPECT_EQ(Verify(session.value["idToken"]), Status::Unauthenticated);
    Answer renewed = Auth(Identity::Nobody(), AuthOp::Refresh, {{"refreshToken", refresh}});
    ASSERT_TRUE(renewed.ok()) << renewed.message;
    EXPECT_EQ(renewed.value["user"]["uid"], session.value["user"]["uid"]);
    ASSERT_EQ(Verify(renewed.value["idToken"]), Status::Ok);

    Identity me = Identity::Player(session.value["user"]["uid"]);
    ASSERT_TRUE(Auth(me, AuthOp::Profile, {{"displayName", "Nova"}}).ok());
    ASSERT_TRUE(Auth(me, AuthOp::Delete).ok());
    // This token is correctly signed and has not expired, so the refusal has to come from looking
    // up the account.
    EXPECT_EQ(Verify(renewed.value["idToken"]), Status::Unauthenticated) << "the account is gone";
    // The same refresh token worked before the deletion. Afterwards it is answered just like one
    // that was made up.
    EXPECT_EQ(Auth(Identity::Nobody(), AuthOp::Refresh, {{"refreshToken", refresh}}).status, Status::Unauthenticated);
    EXPECT_EQ(Auth(Identity::Nobody(), AuthOp::Refresh, {{"refreshToken", "made-up"}}).status, Status::Unauthenticated);
}

TEST_F(AuthTest, TheTokenLifetimeIsASetting) {
    options.tokenLifetimeSeconds = 5;
    // The lifetime is handed over when the backend opens, so a changed option takes effect only
    // after a reopen.
    Reopen();
    Answer session = Auth(Identity::Nobody(), AuthOp::Anonymous);
    ASSERT_TRUE(session.ok());
    EXPECT_EQ(session.value["expiresIn"], 5);
    clock.Advance(4 * 1000);
    EXPECT_EQ(Verify(session.value["idToken"]), Status::Ok);
    // The end is exclusive: at 4 of 5 seconds the token holds, at exactly 5 it is refused.
    clock.Advance(1 * 1000);
    EXPECT_EQ(Verify(session.value["idToken"]), Status::Unauthenticated);

    std::string error;
    // Values on both sides of the allowed range, the last one second more than a day. Open has to
    // fail and name the setting in its error, not fall back to some other lifetime.
    for (int64_t bad : {0, -1, 86401}) {
        options.tokenLifetimeSeconds = bad;
        options.databasePath = ":memory:";
        EXPECT_FALSE(Server::Backend::Open(options, error)) << bad;
        EXPECT_NE(error.find("token lifetime"), std::string::npos) << error;
    }
}

TEST_F(AuthTest, TheMaintainerKeyNamesTheMaintainer) {
    Identity who;
    ASSERT_TRUE(backend->Authenticate(options.maintainerKey, who).ok());
    EXPECT_TRUE(who.IsMaintainer());
    // One character too many is enough for a refusal: the key must match in full, not just as a
    // prefix.
    EXPECT_EQ(Verify(options.maintainerKey + "m"), Status::Unauthenticated);
}

TEST_F(AuthTest, IdTokensAreCheckedForSignatureIssuerAudienceAndExpiry) {
    Server::IdTokenVerifier verifier;
    std::string error;
    ASSERT_TRUE(verifier.AddKeySet(keys.Jwks(), Server::IdTokenVerifier::GoogleIssuers(), error)) << error;
    verifier.SetAudience(kClient);
    TestKeys& stranger = StrangerKeys();
    json good = Claims("g-1");
    std::string valid = keys.Sign(good);
    std::string tampered = valid;
    // Five past the first dot lies within the claims, so the header and the signature stay exactly
    // as they were signed.
    tampered[tampered.find('.') + 5] ^= 1;  // a claim changed after signing
    // The rows built with With change one claim of a good set, while those that pass a second
    // argument to Sign keep the claims and change the header. The expired and future rows are a
    // full hour off, so a small allowance for clock differences would not let them through.
    struct Case {
        const char* what;
        std::string token;
        bool accepted;
    } cases[] = {
        {"valid", valid, true},
        {"the other issuer spelling", keys.Sign(With(good, {{"iss", "accounts.google.com"}})), true},
        {"an audience list with ours", keys.Sign(With(good, {{"aud", {"x", kClient}}})), true},
        {"tampered claims", tampered, false},
        {"signed by another key", stranger.Sign(good), false},
        {"wrong audience", keys.Sign(With(good, {{"aud", "someone-else"}})), false},
        {"wrong issuer", keys.Sign(With(good, {{"iss", "https://evil.example"}})), false},
        {"expired", keys.Sign(With(good, {{"exp", clock.NowMs() / 1000 - 3600}})), false},
        {"issued in the future", keys.Sign(With(good, {{"iat", clock.NowMs() / 1000 + 3600}})), false},
        {"no subject", keys.Sign(With(good, {{"sub", ""}})), false},
        {"unknown key id", keys.Sign(good, {{"alg", "RS256"}, {"kid", "other"}}), false},
        {"alg none", keys.Sign(good, {{"alg", "none"}, {"kid", "test-key"}}), false},
        {"alg HS256", keys.Sign(good, {{"alg", "HS256"}, {"kid", "test-key"}}), false},
        {"not a token", "a.b", false},
    };
    for (auto& c : cases) {
        Server::VerifiedId id;
        std::string why;
        EXPECT_EQ(verifier.Verify(c.token, clock.NowMs(), id, why), c.accepted) << c.what << ": " << why;
        // The subject is compared only for accepted tokens; a refused one promises nothing about
        // id.
        if (c.accepted) EXPECT_EQ(id.subject, "g-1");
    }
    // A key set without keys is an error when it is added, just like text that is not JSON, so a
    // wrong setup shows at once and not at the first sign-in.
    EXPECT_FALSE(verifier.AddKeySet(R"({"keys": []})", {"x"}, error));
    EXPECT_FALSE(verifier.AddKeySet("not json", {"x"}, error));
}

TEST_F(AuthTest, SignInLinkAndUnlinkWithGoogle) {
    Answer first = Auth(Identity::Nobody(), AuthOp::SignIn, Credential(keys.Sign(Claims("g-1"))));
    ASSERT_TRUE(first.ok()) << first.message;
    EXPECT_EQ(first.value["user"]["providers"], json::array({"google.com"}));
    EXPECT_EQ(first.value["user"]["isAnonymous"], false);
    EXPECT_EQ(first.value["user"]["displayName"], "Nova g-1");
    Answer again = Auth(Identity::Nobody(), AuthOp::SignIn, Credential(keys.Sign(Claims("g-1"))));
    EXPECT_EQ(again.value["user"]["uid"], first.value["user"]["uid"]) << "the linked account, on another device";

    Identity anonymous = NewPlayer();
    // Subject g-1 already belongs to the account made above. Linking must not move it to this one.
    EXPECT_EQ(Auth(anonymous, AuthOp::Link, Credential(keys.Sign(Claims("g-1")))).status, Status::AlreadyExists)
        << "linked to another account: the client signs in with it instead";
    Answer linked = Auth(anonymous, AuthOp::Link, Credential(keys.Sign(Claims("g-2"))));
    ASSERT_TRUE(linked.ok()) << linked.message;
    EXPECT_EQ(linked.value["user"]["providers"], json::array({"google.com"}));
    // Nobody holds g-3, so the refusal is about this account: it already has a Google identity,
    // g-2, and takes no second one.
    EXPECT_EQ(Auth(anonymous, AuthOp::Link, Credential(keys.Sign(Claims("g-3")))).status, Status::AlreadyExists);
    EXPECT_TRUE(Auth(anonymous, AuthOp::Unlink, {{"provider", "google.com"}}).ok());
    // The first unlink removed the only link, so there is nothing left to find.
    EXPECT_EQ(Auth(anonymous, AuthOp::Unlink, {{"provider", "google.com"}}).status, Status::NotFound);

    TestKeys& stranger = StrangerKeys();
    // The claims are in order and the key id is the provider's, so only the signature gives this
    // token away.
    EXPECT_EQ(Auth(Identity::Nobody(), AuthOp::SignIn, Credential(stranger.Sign(Claims("g-9")))).status,
              Status::Unauthenticated);
    // "x" is no valid token either, yet the answer is InvalidArgument and not Unauthenticated: an
    // unsupported provider is reported as such.
    EXPECT_EQ(Auth(Identity::Nobody(), AuthOp::SignIn, {{"provider", "facebook.com"}, {"idToken", "x"}}).status,
              Status::InvalidArgument);
    // The credential itself is good, but without a signed-in caller there is no account to link it
    // to.
    EXPECT_EQ(Auth(Identity::Nobody(), AuthOp::Link, Credential(keys.Sign(Claims("g-4")))).status,
              Status::Unauthenticated);
}

TEST_F(AuthTest, TheDevelopmentIdentitySignsTokensTheBackendTrusts) {
    auto folder = Folder("dev");
    Server::DevIdentity dev;
    std::string error;
    ASSERT_TRUE(dev.Open(folder.string(), error)) << error;
    struct stat st {};
    ASSERT_EQ(stat((folder / Server::DevIdentity::kKeyFile).c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the private key is the owner's only";
    std::string token = dev.SignIdToken("alice", kClient, clock.NowMs());

    // The token was signed by the first object and is checked against the key set of the second.
    // That works only if the second loads the stored key instead of making a new one.
    Server::DevIdentity reopened;
    ASSERT_TRUE(reopened.Open(folder.string(), error));
    Server::IdTokenVerifier verifier;
    ASSERT_TRUE(verifier.AddKeySet(reopened.KeySet(), {Server::DevIdentity::kIssuer}, error)) << error;
    verifier.SetAudience(kClient);
    Server::VerifiedId id;
    std::string why;
    ASSERT_TRUE(verifier.Verify(token, clock.NowMs(), id, why)) << why;
    EXPECT_EQ(id.subject, "dev:alice");
    // Signature and issuer still match here, so the other client id alone causes the refusal.
    EXPECT_FALSE(verifier.Verify(dev.SignIdToken("alice", "another-client", clock.NowMs()), clock.NowMs(), id, why));
    std::filesystem::remove_all(folder);
}

TEST_F(AuthTest, TheTokenSecretIsKeptBesideTheDatabaseForTheOwnerOnly) {
    auto folder = Folder("secret");
    // Reopen copies this path into the options, so it has to be set first. In memory there would
    // be no file for the secret to lie beside.
    databasePath = (folder / "players.db").string();
    Reopen();
    std::string token;
    NewPlayer(&token);
    std::string secret = databasePath + ".secret";
    struct stat st {};
    ASSERT_EQ(stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Opens the file to other users on purpose. The next start must narrow it again and still read
    // the same secret, or the token issued before would stop verifying.
    chmod(secret.c_str(), 0644);
    Reopen();
    EXPECT_EQ(Verify(token), Status::Ok) << "a restart keeps sessions";
    ASSERT_EQ(stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "narrowed again";
    // Closes the backend before the folder with its files is removed.
    backend.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Testing
