#pragma once
// A stand-in identity provider for machines without Google: it keeps an RSA key pair in a folder and
// signs ID tokens for any name, which a backend that trusts its key set accepts as Google's.
#include <cstdint>
#include <memory>
#include <string>

namespace Server {

class DevIdentity {
public:
    static constexpr const char* kIssuer = "velorin-dev-identity";
    static constexpr const char* kKeyFile = "dev_identity_key.pem";   // private, mode 0600
    static constexpr const char* kKeySetFile = "dev_identity_jwks.json";

    DevIdentity();
    ~DevIdentity();

    // Loads the key pair of the folder, making it first when the folder has none.
    bool Open(const std::string& folder, std::string& error);
    // The public key set (JWKS) text.
    const std::string& KeySet() const { return keySet_; }
    // An ID token for the name (subject "dev:" + name), for the audience, valid an hour from now.
    std::string SignIdToken(const std::string& name, const std::string& audience, int64_t nowMs) const;

private:
    struct Key;
    std::unique_ptr<Key> key_;
    std::string keySet_;
};

}  // namespace Server
