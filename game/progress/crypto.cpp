/*
 * Turns text into Base64 of AES-256-CBC and back through OpenSSL. Enciphering runs Cipher and then
 * Base64Encode; deciphering runs Base64Decode and then Cipher, the one routine that serves both
 * directions. The public pairs differ only in how they treat characters outside ASCII: the Unicode
 * pair keeps the bytes and checks them for UTF-8 on the way back, the other replaces them with
 * '?'. A failure at any step travels up as nullopt, and a Crypto without a key and iv of the right
 * lengths fails inside Cipher.
 */
#include "game/progress/crypto.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>

#include "engine/utf8.h"
#include "framework/build.h"

namespace Velorin {
namespace {

bool IsAscii(std::string_view s) {
    // Where char is signed, bytes from 0x80 up are negative, so without the cast the comparison
    // would never be true.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// One '?' per character outside ASCII (per byte where the bytes are not UTF-8).
std::string ToAscii(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // The step is the whole sequence, so "aéb", four bytes in UTF-8, becomes "a?b". A length
        // of 0 still moves on by one byte; otherwise the loop would not end.
        size_t n = Engine::Utf8SequenceAt(s, i);
        if (n == 1) out += s[i];
        else out += '?';
        i += n ? n : 1;
    }
    return out;
}

std::string Base64Encode(const std::string& bytes) {
    // Three bytes become four characters, rounded up: 16 bytes give 4 * (18 / 3) = 24.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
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
    // Only the one or two closing '=' counted above are exempt, so an '=' anywhere earlier fails
    // here.
    for (size_t i = 0; i < clean.size() - padding; ++i)
        if (!IsBase64Char(clean[i])) return std::nullopt;
    // Four characters give three bytes, padding included: "QQ==" decodes to 3 bytes, and taking
    // off the 2 for padding leaves 1.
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

std::optional<std::string> Cipher(const Crypto& crypto, std::string_view input, bool encrypt) {
    // The size limit keeps the casts to int below in range, with room for the extra block.
    if (!crypto.IsConfigured() || input.size() > (1u << 30)) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    auto* k = reinterpret_cast<const unsigned char*>(crypto.key.data());
    auto* v = reinterpret_cast<const unsigned char*>(crypto.iv.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1) return std::nullopt;
    // Padding adds 1 to 16 bytes when enciphering: 5 bytes become 16, and 16 become 32. The buffer
    // must hold that before it is cut to the length really written.
    std::string out(input.size() + 16, '\0');
    int written = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // Deciphering empty input also ends here with nullopt, because even an empty text enciphers to
    // one full block of padding.
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1) return std::nullopt;  // wrong padding
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

std::optional<std::string> Encipher(const Crypto& crypto, std::string_view bytes) {
    auto sealed = Cipher(crypto, bytes, true);
    if (!sealed) return std::nullopt;
    return Base64Encode(*sealed);
}

}  // namespace

std::optional<Crypto> Crypto::Make(std::string_view key, std::string_view iv, std::string& error) {
    // Lengths count bytes, so a key of 32 characters with one "é" has 33 bytes and is refused for
    // its length already.
    if (key.size() != 32 || !IsAscii(key)) {
        error = "the crypto key must be 32 ASCII characters (it has " + std::to_string(key.size()) + " bytes)";
        return std::nullopt;
    }
    if (iv.size() != 16 || !IsAscii(iv)) {
        error = "the crypto iv must be 16 ASCII characters (it has " + std::to_string(iv.size()) + " bytes)";
        return std::nullopt;
    }
    return Crypto{std::string(key), std::string(iv)};
}

std::optional<Crypto> Crypto::FromBuild(const Build& build, std::string& error) {
    if (build.cryptoKey.empty() || build.cryptoIv.empty()) {
        error = "\"crypto\" with a \"key\" and an \"iv\" is missing";
        return std::nullopt;
    }
    return Make(build.cryptoKey, build.cryptoIv, error);
}

std::optional<std::string> Crypto::AESEncryption_Unicode(std::string_view inputData) const {
    return Encipher(*this, inputData);
}

std::optional<std::string> Crypto::AESDecryption_Unicode(std::string_view inputData) const {
    auto text = Decipher(inputData);
    // Refusing bytes that are not UTF-8 is what lets CacheFile::ReadableJson go on to the ASCII
    // form.
    if (!text || !Engine::IsValidUtf8(*text)) return std::nullopt;
    return text;
}

std::optional<std::string> Crypto::AESEncryption(std::string_view inputData) const {
    return Encipher(*this, ToAscii(inputData));
}

std::optional<std::string> Crypto::AESDecryption(std::string_view inputData) const {
    auto bytes = Decipher(inputData);
    if (!bytes) return std::nullopt;
    for (char& c : *bytes)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return bytes;
}

std::optional<std::string> Crypto::Decipher(std::string_view inputData) const {
    auto bytes = Base64Decode(inputData);
    if (!bytes) return std::nullopt;
    return Cipher(*this, *bytes, false);
}

}  // namespace Velorin
