#pragma once
// What the data tests share: a throw-away data folder, the test key, file helpers.
#include <filesystem>
#include <string>

#include "game/progress/crypto.h"
#include "tests/support/test_support.h"

namespace Testing {

// A fresh folder under the temporary directory, made the persistent data folder while alive.
class TempDataDir {
public:
    explicit TempDataDir(const std::string& name);
    ~TempDataDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A cipher with a key and iv of the tests' own.
Velorin::Crypto TestCrypto();
// The cipher of config/build.json.
Velorin::Crypto BuildCrypto();

// The hex form of a text's bytes (for the openssl command line).
std::string Hex(const std::string& bytes);

}  // namespace Testing
