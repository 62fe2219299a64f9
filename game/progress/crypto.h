#pragma once
// AES-256-CBC with PKCS#7 padding, Base64 outside: the cipher of the profile file and the shipped balance.
// The key (32 ASCII characters) and the IV (16) are build settings ("crypto" in config/build.json), the
// same for every build that must read another's files. Each game holds its own Crypto, made from its
// Build, so games with different keys can run side by side. Failures (no settings, bad Base64, wrong
// padding, text that is not of the form) give nullopt; nothing throws.
#include <optional>
#include <string>
#include <string_view>

class Build;

namespace Velorin {

class Crypto {
public:
    std::string key;
    std::string iv;

    // Checks that the key and the iv have their lengths and are ASCII; nullopt with a sentence in error if not.
    static std::optional<Crypto> Make(std::string_view key, std::string_view iv, std::string& error);
    // The cipher of a build's settings.
    static std::optional<Crypto> FromBuild(const Build& build, std::string& error);
    bool IsConfigured() const { return key.size() == 32 && iv.size() == 16; }

    // The UTF-8 form: the text's bytes enciphered, as Base64. Any bytes go in.
    std::optional<std::string> AESEncryption_Unicode(std::string_view inputData) const;
    // Base64 in; nullopt unless the deciphered bytes are well-formed UTF-8.
    std::optional<std::string> AESDecryption_Unicode(std::string_view inputData) const;
    // The ASCII form of older builds: every character outside ASCII becomes '?', on the way in and out.
    std::optional<std::string> AESEncryption(std::string_view inputData) const;
    std::optional<std::string> AESDecryption(std::string_view inputData) const;
    // Base64 in, the deciphered bytes out exactly as they were enciphered, whatever they are.
    std::optional<std::string> Decipher(std::string_view inputData) const;
};

}  // namespace Velorin
