// Profile loading: any file text either reads as a profile or is refused; a profile that was read writes
// out and reads back to the same text. The first byte chooses how the rest reaches the reader: as it is,
// or enciphered in the UTF-8 or the ASCII form, so the decipher paths see well-formed input too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/data/player_profile.h"
#include "game/progress/cache_file.h"
#include "game/progress/crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool configured = [] {
        std::string error;
        return Velorin::Crypto::Configure("fuzz-key-0123456789abcdefghijklm", "fuzz-iv-01234567", error);
    }();
    if (!configured || size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 3 == 1) text = Velorin::Crypto::AESEncryption_Unicode(text).value_or("");
    else if (data[0] % 3 == 2) text = Velorin::Crypto::AESEncryption(text).value_or("");

    auto json = Velorin::CacheFile::ReadableJson(text);
    if (!json) return 0;
    Velorin::PlayerProfile profile;
    std::string error;
    if (!Velorin::FromJson(*json, profile, error)) return 0;
    std::string written = Velorin::ToJson(profile);
    Velorin::PlayerProfile again;
    if (!Velorin::FromJson(written, again, error) || Velorin::ToJson(again) != written) std::abort();
    return 0;
}
