#pragma once
// Checks OpenID Connect ID tokens: an RS256 signature by a key of a trusted key set (JWKS), an issuer
// that key set may sign for, the audience (the web client id), and the expiry.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Server {

struct VerifiedId {
    std::string issuer;
    std::string subject;  // the account at the identity provider
    std::string name;     // when the token carries one
};

class IdTokenVerifier {
public:
    IdTokenVerifier();
    ~IdTokenVerifier();

    // Trusts the RSA keys of a JWKS document for tokens of these issuers; false with a reason when the
    // text is no key set or holds no usable key.
    bool AddKeySet(std::string_view jwks, std::vector<std::string> issuers, std::string& error);
    void SetAudience(std::string audience) { audience_ = std::move(audience); }
    bool HasKeys() const;

    // False with the reason when the token is refused.
    bool Verify(std::string_view token, int64_t nowMs, VerifiedId& out, std::string& why) const;

    // Google's issuers.
    static std::vector<std::string> GoogleIssuers() { return {"https://accounts.google.com", "accounts.google.com"}; }

private:
    struct Key;
    std::vector<std::unique_ptr<Key>> keys_;
    std::string audience_;
};

}  // namespace Server
