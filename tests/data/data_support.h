#pragma once
// What the data tests share: a throw-away data folder, the test key, file helpers.
#include <filesystem>
#include <string>

#include "game/progress/crypto.h"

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

std::string ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::string& text);
// The hex form of a text's bytes (for the openssl command line).
std::string Hex(const std::string& bytes);

}  // namespace Testing
