#pragma once
// An RSA key pair of the test's own, its key set, and ID tokens signed with it: the identity provider
// the backend's checks are tried against.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Testing {

class TestKeys {
public:
    explicit TestKeys(std::string kid = "test-key");
    ~TestKeys();
    // {"keys": [...]} with the public key.
    std::string Jwks() const;
    // header.claims.signature, RS256 unless the header says otherwise (the signature is RS256 anyway).
    std::string Sign(const nlohmann::json& claims, nlohmann::json header = nullptr) const;

private:
    struct Key;
    std::unique_ptr<Key> key_;
    std::string kid_;
};

// base64url without padding.
std::string Base64Url(const std::string& bytes);

}  // namespace Testing
