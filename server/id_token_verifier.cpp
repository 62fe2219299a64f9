/*
 * Decides whether an ID token can be believed and, if so, reports who it names. AddKeySet turns a
 * JWKS text into OpenSSL keys and stores each in keys_ with its kid and the issuers it may speak
 * for. Verify cuts the token in three, picks the key by the header's kid, checks the signature
 * over the raw text, and only then looks at the claims. Keys and audience must be set before
 * Verify can accept a token; Verify itself changes neither.
 */
#include "server/id_token_verifier.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "server/crypto_util.h"
#include "server/json_input.h"

namespace Server {

using nlohmann::json;

namespace {
constexpr int64_t kLeewaySeconds = 60;  // clocks of two machines differ a little
constexpr int kMinimumKeyBits = 2048;

// Builds an RSA public key from the big-endian bytes of modulus and exponent. Returns null when a
// step fails; otherwise the caller owns the key, which Key's destructor later frees.
EVP_PKEY* RsaPublicKey(const std::string& modulus, const std::string& exponent) {
    BIGNUM* n = BN_bin2bn(reinterpret_cast<const unsigned char*>(modulus.data()), static_cast<int>(modulus.size()), nullptr);
    BIGNUM* e = BN_bin2bn(reinterpret_cast<const unsigned char*>(exponent.data()), static_cast<int>(exponent.size()), nullptr);
    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY_CTX* ctx = nullptr;
    EVP_PKEY* key = nullptr;
    if (n && e && build && OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, n) &&
        OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, e) && (params = OSSL_PARAM_BLD_to_param(build)) &&
        (ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr)) && EVP_PKEY_fromdata_init(ctx) == 1) {
        if (EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params) != 1) key = nullptr;
    }
    // These frees all accept null, so one exit serves success and failure. The builder only refers
    // to n and e until OSSL_PARAM_BLD_to_param has run, so they must not be freed before that.
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(build);
    BN_free(n);
    BN_free(e);
    return key;
}

// Wants exactly two dots: "a.b.c" gives a, b and c, while "a.b" and "a.b.c.d" fail. Parts may be
// empty, and they are views into token, so its text must outlive them.
bool SplitToken(std::string_view token, std::string_view (&parts)[3]) {
    size_t first = token.find('.');
    if (first == std::string_view::npos) return false;
    size_t second = token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) return false;
    parts[0] = token.substr(0, first);
    parts[1] = token.substr(first + 1, second - first - 1);
    parts[2] = token.substr(second + 1);
    return true;
}

// Insists on an object because Verify calls value() on the result, which throws on other JSON
// types.
bool DecodeJson(std::string_view part, json& out) {
    std::string text, why;
    return Base64UrlDecode(part, text) && ParseInput(text, 8, out, why) && out.is_object();
}

// The constant false lets a check set the reason and leave in one statement.
bool Refuse(std::string& why, const char* reason) {
    why = std::string("ID token refused: ") + reason;
    return false;
}
}  // namespace

// Owns its EVP_PKEY, so it is held by unique_ptr: a copy would free the same key twice.
struct IdTokenVerifier::Key {
    std::string kid;
    std::vector<std::string> issuers;
    EVP_PKEY* key = nullptr;
    ~Key() { EVP_PKEY_free(key); }
};

// Defined here, where Key is complete, because destroying keys_ needs Key's destructor.
IdTokenVerifier::IdTokenVerifier() = default;
IdTokenVerifier::~IdTokenVerifier() = default;

bool IdTokenVerifier::HasKeys() const { return !keys_.empty(); }

bool IdTokenVerifier::AddKeySet(std::string_view jwks, std::vector<std::string> issuers, std::string& error) {
    json set;
    if (!ParseInput(jwks, 8, set, error)) return false;
    if (!set.is_object() || !set.contains("keys") || !set["keys"].is_array()) {
        error = "not a JSON Web Key Set (no \"keys\" list)";
        return false;
    }
    size_t added = 0;
    for (auto& jwk : set["keys"]) {
        // An unsuitable entry is skipped rather than failing the set, so mixed key sets load. alg
        // and use may be absent, but when present they must say RS256 and sig.
        if (!jwk.is_object() || jwk.value("kty", "") != "RSA" || !jwk.value("kid", json()).is_string() ||
            (jwk.contains("alg") && jwk["alg"] != "RS256") || (jwk.contains("use") && jwk["use"] != "sig"))
            continue;
        std::string n, e;
        if (!jwk.value("n", json()).is_string() || !jwk.value("e", json()).is_string() ||
            !Base64UrlDecode(jwk["n"].get<std::string>(), n) || !Base64UrlDecode(jwk["e"].get<std::string>(), e))
            continue;
        auto key = std::make_unique<Key>();
        key->kid = jwk["kid"].get<std::string>();
        key->issuers = issuers;
        key->key = RsaPublicKey(n, e);
        // A key that is too short is freed by its unique_ptr on continue; exactly 2048 bits
        // passes.
        if (!key->key || EVP_PKEY_get_bits(key->key) < kMinimumKeyBits) continue;
        keys_.push_back(std::move(key));
        ++added;
    }
    if (added == 0) {
        error = "the key set holds no RSA signing key of at least 2048 bits";
        return false;
    }
    return true;
}

// out is written only after the last check, so a refused token leaves it untouched.
bool IdTokenVerifier::Verify(std::string_view token, int64_t nowMs, VerifiedId& out, std::string& why) const {
    std::string_view parts[3];
    if (token.size() > 16384 || !SplitToken(token, parts)) return Refuse(why, "not a signed token");
    json header, claims;
    if (!DecodeJson(parts[0], header) || !DecodeJson(parts[1], claims)) return Refuse(why, "unreadable");
    if (header.value("alg", json()) != "RS256") return Refuse(why, "not signed with RS256");
    json kid = header.value("kid", json());
    auto key = std::find_if(keys_.begin(), keys_.end(), [&](auto& k) { return kid.is_string() && kid == k->kid; });
    if (key == keys_.end()) return Refuse(why, "signed by an unknown key");

    std::string signature;
    if (!Base64UrlDecode(parts[2], signature)) return Refuse(why, "bad signature");
    // The signature covers the encoded text, not the decoded JSON: with parts of 20 and 50
    // characters it is the first 71, the dot between them included.
    std::string_view signedPart = token.substr(0, parts[0].size() + 1 + parts[1].size());
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    bool valid = md && EVP_DigestVerifyInit(md, nullptr, EVP_sha256(), nullptr, (*key)->key) == 1 &&
                 EVP_DigestVerify(md, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                                  reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size()) == 1;
    EVP_MD_CTX_free(md);
    if (!valid) return Refuse(why, "bad signature");

    json iss = claims.value("iss", json());
    auto& issuers = (*key)->issuers;
    // A good signature is not enough: the issuer must be one registered with this very key.
    if (!iss.is_string() || std::find(issuers.begin(), issuers.end(), iss.get<std::string>()) == issuers.end())
        return Refuse(why, "wrong issuer");
    json aud = claims.value("aud", json());
    bool forUs = (aud.is_string() && aud == audience_) ||
                 (aud.is_array() && std::find(aud.begin(), aud.end(), json(audience_)) != aud.end());
    // An unset audience refuses every token; without this test an empty aud would match it.
    if (audience_.empty() || !forUs) return Refuse(why, "wrong audience");
    int64_t now = nowMs / 1000;
    json exp = claims.value("exp", json());
    // With exp 1000 the token passes at second 1059 and is refused at 1060. A missing exp counts
    // as expired.
    if (!exp.is_number() || exp.get<double>() + kLeewaySeconds <= now) return Refuse(why, "expired");
    json iat = claims.value("iat", json());
    // iat may be missing. At second 1000 an iat of 1060 passes and 1061 does not.
    if (iat.is_number() && iat.get<double>() > now + kLeewaySeconds) return Refuse(why, "issued in the future");
    json sub = claims.value("sub", json());
    if (!sub.is_string() || sub.get<std::string>().empty() || sub.get<std::string>().size() > 255)
        return Refuse(why, "no subject");
    out.issuer = iss.get<std::string>();
    out.subject = sub.get<std::string>();
    json name = claims.value("name", json());
    out.name = name.is_string() ? name.get<std::string>() : std::string();
    return true;
}

}  // namespace Server
