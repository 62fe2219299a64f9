/*
 * Reads a parsed JSON tree through small handles that point into it. A child shares ownership of
 * the whole tree, so it stays valid after its parent snapshot is gone, and taking one copies no
 * JSON. A JSON null and an absent value are both kept as a null value_, which the readers test
 * before they look at the tree.
 */
#include "platform/cloud/data_snapshot.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/cloud/data_snapshot_access.h"
#include "platform/cloud/database.h"

namespace Platform {
namespace {

using nlohmann::json;

// The pointer must be non-null and come from a json object, as a static_cast from void checks
// nothing.
const json& ValueOf(const std::shared_ptr<const void>& value) {
    return *static_cast<const json*>(value.get());
}

// The node as a value that keeps owner's tree alive; null for a JSON null, which does not exist.
std::shared_ptr<const void> Within(const std::shared_ptr<const void>& owner, const json& node) {
    // The aliasing constructor of shared_ptr points at the node but counts as an owner of the
    // root.
    return node.is_null() ? nullptr : std::shared_ptr<const void>(owner, &node);
}

}  // namespace

DataSnapshot DataSnapshot::Missing(std::string key) {
    // The typed empty pointer selects the private constructor; a bare nullptr could also convert
    // to the std::string of the public one.
    return DataSnapshot(std::move(key), std::shared_ptr<const void>());
}

DataSnapshot DataSnapshotAccess::Make(std::string key, std::shared_ptr<const void> value) {
    if (value && ValueOf(value).is_null()) value = nullptr;
    return DataSnapshot(std::move(key), std::move(value));
}

DataSnapshot::DataSnapshot(std::string key, std::string text) : key_(std::move(key)) {
    if (text.empty()) return;
    // With exceptions off, malformed text gives a discarded value, and the snapshot does not
    // exist.
    json v = json::parse(text, nullptr, false);
    if (v.is_discarded() || v.is_null()) return;
    value_ = std::make_shared<const json>(std::move(v));
    text_ = std::move(text);
}

std::string DataSnapshot::GetRawJsonValue() const {
    if (!value_) return "null";
    if (!text_.empty()) return text_;
    return ValueOf(value_).dump();
}

// For "/a//b/" norm is "a/b" and the key is "b"; the loop then looks up "a" and, inside it, "b".
// An empty path skips the loop and gives this same value under an empty key.
DataSnapshot DataSnapshot::Child(const std::string& path) const {
    std::string norm = NormalizePath(path);
    size_t slash = norm.rfind('/');
    std::string key = norm.substr(slash == std::string::npos ? 0 : slash + 1);
    if (!value_) return Missing(std::move(key));
    const json* node = &ValueOf(value_);
    size_t start = 0;
    while (start < norm.size()) {
        size_t end = norm.find('/', start);
        if (end == std::string::npos) end = norm.size();
        if (!node->is_object()) return Missing(std::move(key));
        auto it = node->find(std::string_view(norm).substr(start, end - start));
        if (it == node->end()) return Missing(std::move(key));
        node = &*it;
        start = end + 1;
    }
    return DataSnapshot(std::move(key), Within(value_, *node));
}

size_t DataSnapshot::ChildrenCount() const {
    if (!value_) return 0;
    const json& v = ValueOf(value_);
    if (!v.is_object() && !v.is_array()) return 0;
    size_t n = 0;
    for (const json& child : v) n += child.is_null() ? 0 : 1;
    return n;
}

std::vector<DataSnapshot> DataSnapshot::Children() const {
    std::vector<DataSnapshot> out;
    if (!value_) return out;
    const json& v = ValueOf(value_);
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (!it->is_null()) out.push_back(DataSnapshot(it.key(), Within(value_, *it)));
    } else if (v.is_array()) {
        // The index survives the skipping of nulls: [1,null,3] gives the keys "0" and "2", and
        // ChildrenCount() gives 2.
        for (size_t i = 0; i < v.size(); ++i)
            if (!v[i].is_null()) out.push_back(DataSnapshot(std::to_string(i), Within(value_, v[i])));
    }
    return out;
}

std::optional<std::string> DataSnapshot::AsString() const {
    if (value_ && ValueOf(value_).is_string()) return ValueOf(value_).get<std::string>();
    return std::nullopt;
}

std::optional<double> DataSnapshot::AsNumber() const {
    // Integers pass too, but beyond 2^53 a double may not hold them exactly.
    if (value_ && ValueOf(value_).is_number()) return ValueOf(value_).get<double>();
    return std::nullopt;
}

std::optional<bool> DataSnapshot::AsBool() const {
    if (value_ && ValueOf(value_).is_boolean()) return ValueOf(value_).get<bool>();
    return std::nullopt;
}

}  // namespace Platform
