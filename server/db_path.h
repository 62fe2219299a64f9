#pragma once
// Paths of the JSON tree: "/"-separated keys. A key is non-empty UTF-8 without '.', '#', '$', '[', ']',
// '/' or control characters.
#include <string>
#include <string_view>
#include <vector>

namespace Server {

using Keys = std::vector<std::string>;

bool IsValidKey(std::string_view key);
// Splits a path, ignoring empty segments ("a//b/" is a/b); false with a reason for an invalid one.
bool SplitPath(std::string_view path, Keys& keys, std::string& why);
std::string JoinPath(const Keys& keys, size_t count = std::string::npos);
// Whether a is b or above it.
bool IsPrefix(const Keys& a, const Keys& b);

}  // namespace Server
