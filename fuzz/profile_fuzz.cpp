// Profile loading: any file text either reads as a profile or is refused; a profile that was read writes
// out and reads back to the same text, and its pretty form reads back as the same JSON. The first byte
// chooses how the rest reaches the reader: as it is, or enciphered in the UTF-8 or the ASCII form, so the
// decipher paths see well-formed input too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/json_serializing.h"
#include "game/data/player_profile.h"
#include "game/progress/cache_file.h"
#include "game/progress/crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Velorin::Crypto crypto{"fuzz-key-0123456789abcdefghijklm", "fuzz-iv-01234567"};
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 3 == 1) text = crypto.AESEncryption_Unicode(text).value_or("");
    else if (data[0] % 3 == 2) text = crypto.AESEncryption(text).value_or("");

    std::string why;
    auto json = Velorin::CacheFile::ReadableJson(text, crypto, why);
    if (!json) {
        if (why.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    auto pretty = Framework::JsonSerializing::Pretty(*json);
    if (!pretty || !Framework::JsonSerializing::IsJson(*pretty)) std::abort();
    Velorin::PlayerProfile profile;
    std::string error;
    if (!Velorin::FromJson(*json, profile, error)) return 0;
    std::string written = Velorin::ToJson(profile);
    Velorin::PlayerProfile again, fromPretty;
    if (!Velorin::FromJson(written, again, error) || Velorin::ToJson(again) != written) std::abort();
    if (!Velorin::FromJson(*pretty, fromPretty, error) || Velorin::ToJson(fromPretty) != written) std::abort();
    return 0;
}
