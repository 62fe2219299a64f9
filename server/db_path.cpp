/*
 * Turns slash-separated path text into lists of keys and back, and compares such lists. SplitPath
 * passes each non-empty segment through IsValidKey, so a list it accepts keeps the key, length and
 * depth limits; JoinPath and IsPrefix check nothing themselves.
 */
#include "server/db_path.h"

#include "engine/utf8.h"
#include "server/json_input.h"
#include "server/limits.h"

namespace Server {

bool IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxPathBytes) return false;
    // Read as unsigned, the bytes of multi-byte UTF-8 are 0x80 or more and pass; as negative
    // signed values they would count as control characters.
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7F || c == '.' || c == '#' || c == '$' || c == '[' || c == ']' || c == '/') return false;
    return Engine::IsValidUtf8(key);
}

bool SplitPath(std::string_view path, Keys& keys, std::string& why) {
    keys.clear();
    if (path.size() > kMaxPathBytes) {
        why = "The path is longer than " + std::to_string(kMaxPathBytes) + " bytes";
        return false;
    }
    size_t start = 0;
    // "a//b/" gives "a", "", "b" and "", and the empty ones add no key.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) {
            std::string_view key = path.substr(start, end - start);
            if (!IsValidKey(key)) {
                why = "The path holds an invalid key";
                return false;
            }
            keys.emplace_back(key);
        }
        start = end + 1;
    }
    if (keys.size() > kMaxDepth) {
        why = "The path is deeper than " + std::to_string(kMaxDepth) + " keys";
        return false;
    }
    return true;
}

std::string JoinPath(const Keys& keys, size_t count) {
    std::string out;
    for (size_t i = 0; i < keys.size() && i < count; ++i) {
        if (i) out += '/';
        out += keys[i];
    }
    return out;
}

// An empty a is a prefix of every b.
bool IsPrefix(const Keys& a, const Keys& b) {
    if (a.size() > b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace Server
