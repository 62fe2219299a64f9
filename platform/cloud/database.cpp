/*
 * Brings paths into one form and builds references on it. The path helpers here go through
 * NormalizePath, so "/a//b/" and "a/b" mean the same place to each of them. A DatabaseReference
 * holds no value; it passes its path and the callback on to its database, so db_ must be set
 * before a read or write.
 */
#include "platform/cloud/database.h"

#include <nlohmann/json.hpp>

#include "platform/cloud/value_tree.h"

namespace Platform {

std::string NormalizePath(const std::string& path) {
    std::string out;
    size_t start = 0;
    // For "a//b/" the pieces are "a", an empty one that is skipped, and "b"; the last start equals
    // the size and adds nothing.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) {
            if (!out.empty()) out += '/';
            out.append(path, start, end - start);
        }
        start = end + 1;
    }
    return out;
}

bool IsValidPath(const std::string& path) {
    std::string norm = NormalizePath(path);
    if (norm.size() > 768) return false;
    // unsigned char matters: where char is signed, the bytes of UTF-8 letters would be negative
    // and fail the test against 0x20.
    for (unsigned char c : norm) {
        if (c < 0x20 || c == 0x7F || c == '.' || c == '#' || c == '$' || c == '[' || c == ']') return false;
    }
    return true;
}

std::vector<std::string> PathKeys(const std::string& path) {
    std::vector<std::string> keys;
    std::string norm = NormalizePath(path);
    size_t start = 0;
    while (start < norm.size()) {
        size_t end = norm.find('/', start);
        if (end == std::string::npos) end = norm.size();
        keys.push_back(norm.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

void PruneEmpty(nlohmann::json& node) {
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end();) {
        // Children go first, so an object emptied by pruning is removed as well:
        // {"a":{"b":null},"c":1} becomes {"c":1}. The node passed in stays, even when it ends up
        // as {}.
        PruneEmpty(*it);
        if (it->is_null() || (it->is_object() && it->empty())) it = node.erase(it);
        else ++it;
    }
}

DatabaseReference DatabaseReference::Child(const std::string& relative) const {
    // At the root path_ is empty, and normalizing drops the leading slash this join leaves.
    return DatabaseReference(db_, NormalizePath(path_ + "/" + relative));
}

void DatabaseReference::GetValue(std::function<void(const Answer<DataSnapshot>&)> done) const {
    db_->GetValue(path_, std::move(done));
}

void DatabaseReference::SetValue(const std::string& json, std::function<void(const Answer<Unit>&)> done) const {
    db_->SetValue(path_, json, std::move(done));
}

void DatabaseReference::UpdateChildren(const std::map<std::string, std::string>& values,
                                       std::function<void(const Answer<Unit>&)> done) const {
    db_->UpdateChildren(path_, values, std::move(done));
}

void DatabaseReference::KeepSynced(bool keep) const { db_->KeepSynced(path_, keep); }

}  // namespace Platform
