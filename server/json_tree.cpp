/*
 * Converts between nested JSON values and flat lists of scalar leaves. On the way in,
 * ResolveServerValues fills in the time, IsStorableValue checks keys and depth, and Flatten makes
 * the leaves. Assemble rebuilds the value from leaves, and Find looks inside a value without
 * copying. Flatten writes arrays as numbered keys, so Assemble has to guess from the keys which
 * objects were arrays.
 */
#include "server/json_tree.h"

#include <nlohmann/json.hpp>

#include "server/json_input.h"
#include "server/limits.h"

namespace Server {

using nlohmann::json;

// Works in place, so after a failure the children handled earlier keep their new values.
bool ResolveServerValues(json& value, int64_t nowMs, std::string& why) {
    if (value.is_object()) {
        auto sv = value.find(".sv");
        if (sv != value.end()) {
            if (value.size() == 1 && sv->is_string() && *sv == "timestamp") {
                // The assignment destroys the object that sv points into, so nothing may use sv
                // after it.
                value = nowMs;
                return true;
            }
            why = "Unknown server value";
            return false;
        }
        for (auto& child : value)
            if (!ResolveServerValues(child, nowMs, why)) return false;
    } else if (value.is_array()) {
        for (auto& child : value)
            if (!ResolveServerValues(child, nowMs, why)) return false;
    }
    return true;
}

bool IsStorableValue(const json& value, size_t pathDepth, std::string& why) {
    if (!value.is_object() && !value.is_array()) return true;
    // A container needs room for one more key below it: with a bound of 32 it passes at depth 31
    // and fails at 32, even when empty. A scalar at depth 32 passes.
    if (pathDepth + 1 > kMaxDepth) {
        why = "The value is nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    if (value.is_object()) {
        for (auto& [key, child] : value.items()) {
            if (!IsValidKey(key)) {
                why = "The value holds an invalid key";
                return false;
            }
            if (!IsStorableValue(child, pathDepth + 1, why)) return false;
        }
    } else {
        for (auto& child : value)
            if (!IsStorableValue(child, pathDepth + 1, why)) return false;
    }
    return true;
}

// For example {"a":{"b":1},"c":[5,null]} at "p" gives p/a/b = 1 and p/c/0 = 5. A bare scalar at
// the empty path makes no leaf.
void Flatten(const json& value, const std::string& path, std::vector<Leaf>& out) {
    auto below = [&](const std::string& key) { return path.empty() ? key : path + "/" + key; };
    if (value.is_object()) {
        for (auto& [key, child] : value.items()) Flatten(child, below(key), out);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) Flatten(value[i], below(std::to_string(i)), out);
    } else if (!value.is_null() && !path.empty()) {
        out.push_back(Leaf{path, Dump(value)});
    }
}

namespace {

// Leading zeros are refused, so "01" and "1" remain different keys. Nine digits at most keep the
// number below 1000000000.
bool IsIndex(const std::string& key, size_t& index) {
    if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return false;
    index = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
        index = index * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

void ObjectsToArrays(json& node) {
    if (!node.is_object()) return;
    size_t highest = 0;
    bool allIndices = !node.empty();
    for (auto& [key, child] : node.items()) {
        // Runs before the key test, so children are converted even when this node stays an object.
        ObjectsToArrays(child);
        size_t index;
        if (!allIndices || !IsIndex(key, index)) {
            allIndices = false;
            continue;
        }
        highest = std::max(highest, index);
    }
    // Keys 0, 1 and 3 give highest 3, below 2 * 3, so they become an array with null at place 2.
    // Keys 0 and 9 give 9, not below 4, and stay an object.
    if (!allIndices || highest >= 2 * node.size()) return;
    json array = json::array();
    for (size_t i = 0; i <= highest; ++i) {
        auto it = node.find(std::to_string(i));
        array.push_back(it == node.end() ? json() : std::move(*it));
    }
    node = std::move(array);
}

}  // namespace

json Assemble(const std::string& path, const std::vector<Leaf>& leaves) {
    json root;
    // The length of path and its slash: for "players/u1" the keys of a leaf start at 11.
    size_t skip = path.empty() ? 0 : path.size() + 1;
    for (auto& leaf : leaves) {
        json scalar = json::parse(leaf.json, nullptr, false);
        if (scalar.is_discarded()) continue;  // a leaf this build cannot read
        if (leaf.path.size() <= path.size()) {
            root = std::move(scalar);
            continue;
        }
        json* node = &root;
        size_t start = skip;
        while (start <= leaf.path.size()) {
            size_t end = leaf.path.find('/', start);
            if (end == std::string::npos) end = leaf.path.size();
            // A node still null, or holding a scalar, must become an object before a key can be
            // added.
            if (!node->is_object()) *node = json::object();
            node = &(*node)[leaf.path.substr(start, end - start)];
            start = end + 1;
        }
        *node = std::move(scalar);
    }
    ObjectsToArrays(root);
    return root;
}

// The result points into value and is valid only while value lives unchanged. A stored null counts
// as absent, and with no keys left the value itself is returned.
const json* Find(const json& value, const Keys& keys, size_t from) {
    const json* node = &value;
    for (size_t i = from; i < keys.size(); ++i) {
        if (node->is_object()) {
            auto it = node->find(keys[i]);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            size_t index;
            if (!IsIndex(keys[i], index) || index >= node->size()) return nullptr;
            node = &(*node)[index];
        } else {
            return nullptr;
        }
    }
    return node->is_null() ? nullptr : node;
}

}  // namespace Server
