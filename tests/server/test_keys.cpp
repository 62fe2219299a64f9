/*
 * Makes a fresh RSA key for signing test tokens and publishes its public half. Jwks writes the
 * modulus and exponent, and Sign joins header, claims and signature with dots; both pass their
 * bytes through Base64Url. The kid given at construction goes into the key set and the default
 * token header alike, which is how a verifier matches a token to its key.
 */
#include "tests/server/test_keys.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

namespace Testing {

struct TestKeys::Key {
    EVP_PKEY* pkey = EVP_RSA_gen(2048);
    ~Key() { EVP_PKEY_free(pkey); }
};

std::string Base64Url(const std::string& bytes) {
    // EVP_EncodeBlock also writes a closing NUL, hence the extra byte. Four input bytes reserve 9,
    // the call returns 8, and dropping two '=' leaves 6 characters.
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    while (!out.empty() && out.back() == '=') out.pop_back();
    for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return out;
}

TestKeys::TestKeys(std::string kid) : key_(std::make_unique<Key>()), kid_(std::move(kid)) {}
TestKeys::~TestKeys() = default;

std::string TestKeys::Jwks() const {
    auto part = [&](const char* name) {
        // Starting from null makes OpenSSL allocate the number, so it is freed here.
        BIGNUM* bn = nullptr;
        EVP_PKEY_get_bn_param(key_->pkey, name, &bn);
        std::string bytes(static_cast<size_t>(BN_num_bytes(bn)), '\0');
        BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
        BN_free(bn);
        return Base64Url(bytes);
    };
    nlohmann::json key = {{"kty", "RSA"}, {"kid", kid_}, {"alg", "RS256"}, {"use", "sig"},
                          {"n", part(OSSL_PKEY_PARAM_RSA_N)}, {"e", part(OSSL_PKEY_PARAM_RSA_E)}};
    return nlohmann::json{{"keys", {key}}}.dump();
}

std::string TestKeys::Sign(const nlohmann::json& claims, nlohmann::json header) const {
    // A header passed in replaces this one whole; no kid is added to it.
    if (header.is_null()) header = {{"alg", "RS256"}, {"typ", "JWT"}, {"kid", kid_}};
    std::string signedPart = Base64Url(header.dump()) + "." + Base64Url(claims.dump());
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    size_t size = 0;
    EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, key_->pkey);
    // With no buffer this call just reports the largest signature size; the second one signs and
    // sets the real length.
    EVP_DigestSign(md, nullptr, &size, reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size());
    std::string signature(size, '\0');
    EVP_DigestSign(md, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size());
    EVP_MD_CTX_free(md);
    signature.resize(size);
    return signedPart + "." + Base64Url(signature);
}

}  // namespace Testing
