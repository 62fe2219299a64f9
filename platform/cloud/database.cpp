#include "platform/cloud/database.h"

#include <nlohmann/json.hpp>

namespace Platform {

std::string NormalizePath(const std::string& path) {
    std::string out;
    size_t start = 0;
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
    for (unsigned char c : norm) {
        if (c < 0x20 || c == 0x7F || c == '.' || c == '#' || c == '$' || c == '[' || c == ']') return false;
    }
    return true;
}

DatabaseReference DatabaseReference::Child(const std::string& relative) const {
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

// --- snapshots ---

namespace {
nlohmann::json ParseOrNull(const std::string& text) {
    if (text.empty()) return nullptr;
    return nlohmann::json::parse(text, nullptr, false);
}
}  // namespace

DataSnapshot::DataSnapshot(std::string key, std::string json) : key_(std::move(key)) {
    nlohmann::json v = ParseOrNull(json);
    if (v.is_discarded() || v.is_null()) return;
    exists_ = true;
    json_ = std::move(json);
}

DataSnapshot DataSnapshot::Child(const std::string& path) const {
    std::string norm = NormalizePath(path);
    std::string key = norm.substr(norm.rfind('/') == std::string::npos ? 0 : norm.rfind('/') + 1);
    if (!exists_) return DataSnapshot(key, "null");
    nlohmann::json v = ParseOrNull(json_);
    const nlohmann::json* node = &v;
    size_t start = 0;
    while (start < norm.size()) {
        size_t end = norm.find('/', start);
        if (end == std::string::npos) end = norm.size();
        std::string segment = norm.substr(start, end - start);
        start = end + 1;
        if (!node->is_object()) return DataSnapshot(key, "null");
        auto it = node->find(segment);
        if (it == node->end()) return DataSnapshot(key, "null");
        node = &*it;
    }
    return DataSnapshot(key, node->dump());
}

size_t DataSnapshot::ChildrenCount() const { return Children().size(); }

std::vector<DataSnapshot> DataSnapshot::Children() const {
    std::vector<DataSnapshot> out;
    if (!exists_) return out;
    nlohmann::json v = ParseOrNull(json_);
    if (v.is_object())
        for (auto& [k, child] : v.items()) {
            if (!child.is_null()) out.emplace_back(k, child.dump());
        }
    else if (v.is_array())
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_null()) out.emplace_back(std::to_string(i), v[i].dump());
        }
    return out;
}

std::optional<std::string> DataSnapshot::AsString() const {
    nlohmann::json v = ParseOrNull(json_);
    if (v.is_string()) return v.get<std::string>();
    return std::nullopt;
}

std::optional<double> DataSnapshot::AsNumber() const {
    nlohmann::json v = ParseOrNull(json_);
    if (v.is_number()) return v.get<double>();
    return std::nullopt;
}

std::optional<bool> DataSnapshot::AsBool() const {
    nlohmann::json v = ParseOrNull(json_);
    if (v.is_boolean()) return v.get<bool>();
    return std::nullopt;
}

}  // namespace Platform
