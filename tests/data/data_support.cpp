/*
 * Gives the data tests a folder that is the persistent data path while its object lives, plus two
 * ciphers and a hex writer for openssl.
 */
#include "data_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/paths.h"
#include "framework/build.h"

namespace Testing {

TempDataDir::TempDataDir(const std::string& name) : path_(TempDir("data_" + name)) {
    Engine::SetPersistentDataPath(path_);
}

TempDataDir::~TempDataDir() {
    // Unset first, so the path does not name a deleted folder.
    Engine::SetPersistentDataPath({});
    std::filesystem::remove_all(path_);
}

Velorin::Crypto TestCrypto() { return {"0123456789abcdefghijklmnopqrstuv", "ABCDEFGHIJKLMNOP"}; }

Velorin::Crypto BuildCrypto() {
    Build build;
    std::string error;
    EXPECT_TRUE(build.LoadSettings(ReadAll(VELORIN_SOURCE_DIR "/config/build.json"), error)) << error;
    auto crypto = Velorin::Crypto::FromBuild(build, error);
    EXPECT_TRUE(crypto) << error;
    // EXPECT does not stop the test, so a failed load still needs a value to return.
    return crypto.value_or(Velorin::Crypto{});
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // unsigned keeps bytes from 0x80 up from giving a negative index: 0xC3 becomes "c3".
    for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
    return out;
}

}  // namespace Testing
