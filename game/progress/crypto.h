#pragma once
// AES-256-CBC with PKCS#7 padding, Base64 outside: the cipher of the profile file and the shipped balance.
// The key (32 ASCII characters) and the IV (16) are build settings, the same for every build that must read
// another's files. Failures (no settings, bad Base64, wrong padding, text that is not of the form) give
// nullopt; nothing throws.
#include <optional>
#include <string>
#include <string_view>

namespace Velorin {

class Crypto {
public:
    static inline std::string key;
    static inline std::string iv;

    // Takes key and iv from the "crypto" object of the build settings text (config/build.json). On failure
    // returns false with a sentence in error and leaves the settings as they were.
    static bool LoadSettings(std::string_view buildSettingsText, std::string& error);
    // Sets key and iv after checking their lengths and that they are ASCII.
    static bool Configure(std::string_view newKey, std::string_view newIv, std::string& error);
    static bool IsConfigured() { return key.size() == 32 && iv.size() == 16; }

    // The UTF-8 form: the text's bytes enciphered, as Base64.
    static std::optional<std::string> AESEncryption_Unicode(std::string_view inputData);
    // Base64 in; nullopt unless the deciphered bytes are well-formed UTF-8.
    static std::optional<std::string> AESDecryption_Unicode(std::string_view inputData);
    // The ASCII form of older builds: every character outside ASCII becomes '?', on the way in and out.
    static std::optional<std::string> AESEncryption(std::string_view inputData);
    static std::optional<std::string> AESDecryption(std::string_view inputData);
};

}  // namespace Velorin
