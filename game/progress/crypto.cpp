#include "game/progress/crypto.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>

#include "framework/json_serializing.h"

namespace Velorin {
namespace {

struct CryptoSettings {
    std::optional<std::string> key, iv;
};
struct BuildSettings {
    std::optional<CryptoSettings> crypto;
};
void Map(Framework::JsonMapper& m, CryptoSettings& s) {
    m.Field("key", s.key);
    m.Field("iv", s.iv);
}
void Map(Framework::JsonMapper& m, BuildSettings& s) { m.Field("crypto", s.crypto); }

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Length of the well-formed UTF-8 sequence at s[i], 0 when there is none (overlong forms, surrogates and
// values past U+10FFFF are not well-formed).
size_t Utf8SequenceAt(std::string_view s, size_t i) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    auto cont = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return k < s.size() && at(k) >= lo && at(k) <= hi;
    };
    unsigned b = at(i);
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (b == 0xE0) return cont(i + 1, 0xA0) && cont(i + 2) ? 3 : 0;
    if (b == 0xED) return cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 3 : 0;
    if (b >= 0xE1 && b <= 0xEF) return cont(i + 1) && cont(i + 2) ? 3 : 0;
    if (b == 0xF0) return cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3) return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (b == 0xF4) return cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    return 0;
}

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = Utf8SequenceAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// One '?' per character outside ASCII (per byte where the bytes are not UTF-8).
std::string ToAscii(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = Utf8SequenceAt(s, i);
        if (n == 1) out += s[i];
        else out += '?';
        i += n ? n : 1;
    }
    return out;
}

std::string Base64Encode(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Whitespace anywhere is skipped (line-wrapped Base64 reads too); anything else outside the alphabet, a
// length that is not a multiple of four or padding in the middle is an error.
std::optional<std::string> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean += c;
    if (clean.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
    for (size_t i = 0; i < clean.size() - padding; ++i)
        if (!IsBase64Char(clean[i])) return std::nullopt;
    std::string out(clean.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    out.resize(static_cast<size_t>(n) - padding);  // EVP_DecodeBlock counts the padding as bytes
    return out;
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<std::string> Cipher(std::string_view input, bool encrypt) {
    if (!Crypto::IsConfigured() || input.size() > (1u << 30)) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    auto* k = reinterpret_cast<const unsigned char*>(Crypto::key.data());
    auto* v = reinterpret_cast<const unsigned char*>(Crypto::iv.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1) return std::nullopt;
    std::string out(input.size() + 16, '\0');
    int written = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1) return std::nullopt;  // wrong padding
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

std::optional<std::string> Encipher(std::string_view bytes) {
    auto sealed = Cipher(bytes, true);
    if (!sealed) return std::nullopt;
    return Base64Encode(*sealed);
}

std::optional<std::string> Decipher(std::string_view base64) {
    auto bytes = Base64Decode(base64);
    if (!bytes) return std::nullopt;
    return Cipher(*bytes, false);
}

}  // namespace

bool Crypto::Configure(std::string_view newKey, std::string_view newIv, std::string& error) {
    if (newKey.size() != 32 || !IsAscii(newKey)) {
        error = "the crypto key must be 32 ASCII characters (it has " + std::to_string(newKey.size()) + " bytes)";
        return false;
    }
    if (newIv.size() != 16 || !IsAscii(newIv)) {
        error = "the crypto iv must be 16 ASCII characters (it has " + std::to_string(newIv.size()) + " bytes)";
        return false;
    }
    key = newKey;
    iv = newIv;
    return true;
}

bool Crypto::LoadSettings(std::string_view buildSettingsText, std::string& error) {
    BuildSettings settings;
    std::string why;
    if (!Framework::JsonSerializing::FromJson(buildSettingsText, settings, why)) {
        error = "the crypto settings cannot be read: " + why;
        return false;
    }
    if (!settings.crypto || !settings.crypto->key || !settings.crypto->iv) {
        error = "\"crypto\" with a \"key\" and an \"iv\" is missing";
        return false;
    }
    return Configure(*settings.crypto->key, *settings.crypto->iv, error);
}

std::optional<std::string> Crypto::AESEncryption_Unicode(std::string_view inputData) { return Encipher(inputData); }

std::optional<std::string> Crypto::AESDecryption_Unicode(std::string_view inputData) {
    auto text = Decipher(inputData);
    if (!text || !IsUtf8(*text)) return std::nullopt;
    return text;
}

std::optional<std::string> Crypto::AESEncryption(std::string_view inputData) { return Encipher(ToAscii(inputData)); }

std::optional<std::string> Crypto::AESDecryption(std::string_view inputData) {
    auto bytes = Decipher(inputData);
    if (!bytes) return std::nullopt;
    for (char& c : *bytes)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return bytes;
}

}  // namespace Velorin
