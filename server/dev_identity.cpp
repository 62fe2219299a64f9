/*
 * Keeps one RSA key pair on disk, publishes its public half as a JWKS and signs RS256 tokens with
 * the private half. Open comes first: it loads or makes the key, derives the key id from the
 * modulus and builds the key set text. SignIdToken puts the same key id in the token's header, so
 * a verifier can find the matching entry of the set.
 */
#include "server/dev_identity.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "server/crypto_util.h"
#include "server/json_input.h"
#include "server/secret_file.h"

namespace Server {

// Owns the OpenSSL key. EVP_PKEY_free accepts null, so a Key whose loading failed can be destroyed
// like any other.
struct DevIdentity::Key {
    EVP_PKEY* key = nullptr;
    std::string kid;
    ~Key() { EVP_PKEY_free(key); }
};

// Defined here, where Key is a complete type, because the unique_ptr needs that to delete it.
DevIdentity::DevIdentity() = default;
DevIdentity::~DevIdentity() = default;

namespace {

// Gives the number as big-endian bytes without leading zeros, the form a JWK encodes: 65537
// becomes 01 00 01. OpenSSL allocates bn, so it is freed here; a missing parameter gives an empty
// string.
std::string BigNumber(EVP_PKEY* key, const char* name) {
    BIGNUM* bn = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &bn) != 1) return {};
    std::string bytes(static_cast<size_t>(BN_num_bytes(bn)), '\0');
    BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(bn);
    return bytes;
}

std::string PrivatePem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    std::string pem;
    if (bio && PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
        char* data = nullptr;
        // data points into the BIO's own memory, so the text must be copied before BIO_free.
        long size = BIO_get_mem_data(bio, &data);
        pem.assign(data, static_cast<size_t>(size));
    }
    BIO_free(bio);
    return pem;
}

// The caller owns the returned key; null means the text could not be read as a private key.
EVP_PKEY* ReadPrivatePem(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    return key;
}

}  // namespace

bool DevIdentity::Open(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string keyPath = (std::filesystem::path(folder) / kKeyFile).string();
    std::string setPath = (std::filesystem::path(folder) / kKeySetFile).string();
    key_ = std::make_unique<Key>();
    std::string pem;
    // A key file found here is kept even when it cannot be used: Open fails instead of replacing
    // it, since a new key would not verify tokens signed earlier.
    if (std::filesystem::exists(keyPath, ec)) {
        if (!ReadSmallFile(keyPath, 64 * 1024, pem, error)) return false;
        key_->key = ReadPrivatePem(pem);
        if (!key_->key || EVP_PKEY_get_base_id(key_->key) != EVP_PKEY_RSA) {
            error = keyPath + " holds no RSA private key";
            return false;
        }
    } else {
        key_->key = EVP_RSA_gen(2048);
        if (!key_->key || !WritePrivateFile(keyPath, PrivatePem(key_->key), error)) {
            if (error.empty()) error = "no RSA key could be made";
            return false;
        }
    }
    std::string n = BigNumber(key_->key, OSSL_PKEY_PARAM_RSA_N);
    std::string e = BigNumber(key_->key, OSSL_PKEY_PARAM_RSA_E);
    // Derived from the modulus alone, so the same key file gives the same id after each restart.
    key_->kid = Hex(Sha256(n)).substr(0, 16);
    keySet_ = Dump({{"keys", nlohmann::json::array({{{"kty", "RSA"},
                                                      {"alg", "RS256"},
                                                      {"use", "sig"},
                                                      {"kid", key_->kid},
                                                      {"n", Base64UrlEncode(n)},
                                                      {"e", Base64UrlEncode(e)}}})}});
    // The public half, for a backend started elsewhere; rewritten so it always matches the key.
    std::filesystem::remove(setPath, ec);
    // A failed write does not fail Open, because KeySet() still has the text in memory.
    std::string ignored;
    WritePrivateFile(setPath, keySet_ + "\n", ignored);
    return true;
}

std::string DevIdentity::SignIdToken(const std::string& name, const std::string& audience, int64_t nowMs) const {
    if (!key_ || !key_->key) return {};
    // JWT times are whole seconds: 1700000000999 ms gives iat 1700000000 and exp 1700003600.
    int64_t now = nowMs / 1000;
    std::string header = Base64UrlEncode(Dump({{"alg", "RS256"}, {"typ", "JWT"}, {"kid", key_->kid}}));
    std::string claims = Base64UrlEncode(Dump({{"iss", kIssuer},
                                               {"aud", audience},
                                               {"sub", "dev:" + name},
                                               {"name", name},
                                               {"iat", now},
                                               {"exp", now + 3600}}));
    std::string signedPart = header + "." + claims;
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    size_t size = 0;
    std::string signature;
    // The first EVP_DigestSign has no output buffer and only reports the room needed, 256 bytes
    // for a 2048-bit key; the second one signs.
    if (md && EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, key_->key) == 1 &&
        EVP_DigestSign(md, nullptr, &size, reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size()) == 1) {
        signature.assign(size, '\0');
        if (EVP_DigestSign(md, reinterpret_cast<unsigned char*>(signature.data()), &size,
                           reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size()) != 1)
            signature.clear();
        signature.resize(size);
    }
    EVP_MD_CTX_free(md);
    if (signature.empty()) return {};
    return signedPart + "." + Base64UrlEncode(signature);
}

}  // namespace Server
