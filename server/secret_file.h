#pragma once
// Secrets kept in files beside the database: made at first start with mode 0600, read back after.
#include <string>

namespace Server {

// The secret in path, or a new random one (bytes long, written as hex) when the file is missing. A file
// that others may read is narrowed to 0600 first. False with a reason that never shows the secret.
bool LoadOrCreateSecret(const std::string& path, size_t bytes, std::string& secret, std::string& error);
// Writes text into a new file that only its owner may read; false when it exists or cannot be made.
bool WritePrivateFile(const std::string& path, const std::string& text, std::string& error);
// The whole of a small file (at most maxBytes).
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

}  // namespace Server
