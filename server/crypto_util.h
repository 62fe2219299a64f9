#pragma once
// Hashes, MACs, random bytes and Base64url on OpenSSL, for tokens and ETags. Internal to the backend.
#include <cstddef>
#include <string>
#include <string_view>

namespace Server {

std::string Sha256(std::string_view data);  // 32 raw bytes
std::string HmacSha256(std::string_view key, std::string_view data);  // 32 raw bytes
// False when the system's random source fails.
bool RandomBytes(size_t count, std::string& out);
std::string Hex(std::string_view bytes);
std::string Base64UrlEncode(std::string_view bytes);  // without padding
// False for anything but unpadded Base64url text.
bool Base64UrlDecode(std::string_view text, std::string& out);
// Compares in time that depends only on the lengths.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace Server
