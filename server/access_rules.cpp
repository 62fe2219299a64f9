/*
 * Decides which paths of the tree a caller may read or write. A read takes two steps: CheckRead
 * judges the path, then FilterForReader trims the value, and the second is needed because
 * CheckRead lets others read a whole player record. CheckWrites refuses at the first write that
 * fails; it judges counters one by one but collects writes to the caller's own record, which
 * CheckOwnRecord then judges together. Storage is only read here, never changed, and a maintainer
 * passes every check.
 */
#include "server/access_rules.h"

#include <map>
#include <nlohmann/json.hpp>

#include "server/json_tree.h"

namespace Server {

using nlohmann::json;

namespace {

// Covers the record itself and everything below it; "players" alone belongs to nobody.
bool IsOwner(const Identity& who, const Keys& path) {
    return who.IsPlayer() && path.size() >= 2 && path[0] == "players" && path[1] == who.uid;
}

Status Deny(const Identity& who, const Keys& path, std::string& why) {
    why = "Permission denied: /" + JoinPath(path);
    return who.kind == Identity::Kind::None ? Status::Unauthenticated : Status::PermissionDenied;
}

// A counter may only go up by one: the stored value is absent or an integer, the new one is one more.
Status CheckIncrement(const Identity& who, const TreeWrite& write, Storage& storage, std::string& why) {
    std::string path = JoinPath(write.path);
    std::vector<Leaf> old;
    if (!storage.ReadTree(path, old)) {
        why = "Storage failed";
        return Status::Internal;
    }
    int64_t current = 0;
    // Several leaves, or one with a longer path, mean that an object sits where the counter should
    // be.
    if (old.size() > 1 || (old.size() == 1 && old[0].path != path)) return Deny(who, write.path, why);
    if (old.size() == 1) {
        json v = json::parse(old[0].json, nullptr, false);
        // Text that doesn't parse gives a discarded value, which is no integer and is refused too.
        // Unsigned values above INT64_MAX are refused because they would not survive the
        // conversion to int64_t.
        if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX))
            return Deny(who, write.path, why);
        current = v.get<int64_t>();
    }
    const json* next = write.value;
    // The order of the tests matters: current + 1 is computed only once INT64_MAX is ruled out,
    // since signed overflow is undefined. An absent counter counts as 0 and accepts only 1; a
    // stored 7 accepts only 8. Removal and 8.0 are refused.
    if (!next || !next->is_number_integer() || (next->is_number_unsigned() && next->get<uint64_t>() > INT64_MAX) ||
        current == INT64_MAX || next->get<int64_t>() != current + 1) {
        why = "Only an increment by one is allowed at /" + path;
        return who.kind == Identity::Kind::None ? Status::Unauthenticated : Status::PermissionDenied;
    }
    return Status::Ok;
}

// Keys of a record that only the server writes, by their path inside the record.
bool IsServerOwned(const Keys& inRecord) {
    if (inRecord.empty()) return false;
    const std::string& first = inRecord[0];
    if (first == "dc" || first == "wc" || first == "cmpt") return true;
    // "cm/m1/pd" and what is below it qualify, "cm/m1" does not. Replacing "cm/m1" as a whole is
    // still noticed, because its "pd" leaves are compared before and after.
    return first == "cm" && inRecord.size() >= 3 && inRecord[2] == "pd";
}

using LeafMap = std::map<std::string, std::string>;

LeafMap ServerOwnedLeaves(const LeafMap& leaves, size_t recordPathLength) {
    LeafMap out;
    for (auto& [path, value] : leaves) {
        Keys keys;
        std::string ignored;
        // The length includes the slash after the record: for "players/u1" it is 11, and
        // "players/u1/dc/x" becomes "dc/x". A leaf at the record path itself is one character
        // shorter than that, and min keeps substr from throwing on it.
        SplitPath(std::string_view(path).substr(std::min(path.size(), recordPathLength)), keys, ignored);
        if (IsServerOwned(keys)) out.emplace(path, value);
    }
    return out;
}

void ApplyToLeaves(LeafMap& leaves, const TreeWrite& write) {
    std::string path = JoinPath(write.path);
    // The old subtree and any scalar above it go.
    leaves.erase(path);
    // '0' is the character right after '/' in ASCII, so this range holds exactly the keys that
    // start with path + "/". For "a/b" it takes "a/b/c" and leaves "a/bc" and "a/b-c".
    leaves.erase(leaves.lower_bound(path + "/"), leaves.lower_bound(path + "0"));
    for (size_t n = 1; n < write.path.size(); ++n) leaves.erase(JoinPath(write.path, n));
    std::vector<Leaf> added;
    if (write.value) Flatten(*write.value, path, added);
    for (auto& leaf : added) leaves[leaf.path] = leaf.json;
}

// The player's own record: every write of the request applied, the server's keys must read the same.
Status CheckOwnRecord(const Identity& who, const std::vector<const TreeWrite*>& writes, Storage& storage,
                      std::string& why) {
    std::string record = "players/" + who.uid;
    std::vector<Leaf> stored;
    if (!storage.ReadTree(record, stored)) {
        why = "Storage failed";
        return Status::Internal;
    }
    LeafMap before;
    for (auto& leaf : stored) before.emplace(leaf.path, leaf.json);
    // The writes are applied in request order to a copy, so only their combined result is judged:
    // a write that touches a server key passes if a later one restores it.
    LeafMap after = before;
    for (auto* write : writes) ApplyToLeaves(after, *write);
    size_t prefix = record.size() + 1;
    // Comparing paths and values catches a changed, added or removed key alike. Deleting the whole
    // record is therefore refused while it holds any server key.
    if (ServerOwnedLeaves(before, prefix) != ServerOwnedLeaves(after, prefix)) {
        why = "Only the server writes \"dc\", \"wc\", \"cmpt\" and \"pd\" of /" + record;
        return Status::PermissionDenied;
    }
    return Status::Ok;
}

}  // namespace

Status CheckRead(const Identity& who, const Keys& path, std::string& why) {
    if (who.IsMaintainer()) return Status::Ok;
    if (!path.empty()) {
        const std::string& top = path[0];
        if (top == "balance" || top == "config") return Status::Ok;
        if (top == "analytics" && path.size() >= 2 && path[1] == "58") return Status::Ok;
        if (top == "players" && path.size() >= 2 && (IsOwner(who, path) || path.size() < 3 || path[2] != "tk"))
            return Status::Ok;
    }
    why = "Permission denied: /" + JoinPath(path);
    return Status::PermissionDenied;
}

bool FilterForReader(const Identity& who, const Keys& path, json& value) {
    if (who.IsMaintainer() || IsOwner(who, path)) return true;
    if (path.size() >= 2 && path[0] == "players") {
        // Below the record the path alone decides; at the record itself the token is cut out of
        // the object and the rest stays visible.
        if (path.size() >= 3) return path[2] != "tk";
        if (value.is_object()) value.erase("tk");
    }
    return true;
}

Status CheckWrites(const Identity& who, const std::vector<TreeWrite>& writes, Storage& storage, std::string& why) {
    if (who.IsMaintainer()) return Status::Ok;
    std::vector<const TreeWrite*> own;
    for (auto& write : writes) {
        const Keys& p = write.path;
        Status status = Status::Ok;
        // Ownership is tested first, so a player's own "pv" is not bound by the increment rule.
        if (IsOwner(who, p)) {
            own.push_back(&write);
        } else if (p.size() == 3 && p[0] == "players" && p[2] == "pv") {
            status = who.IsPlayer() ? CheckIncrement(who, write, storage, why) : Deny(who, p, why);
        } else if (p.size() >= 3 && p[0] == "analytics" && p[1] == "58") {
            status = CheckIncrement(who, write, storage, why);
        } else {
            status = Deny(who, p, why);
        }
        if (status != Status::Ok) return status;
    }
    // Left until the loop has seen every write, since the record can only be judged with all of
    // them applied.
    return own.empty() ? Status::Ok : CheckOwnRecord(who, own, storage, why);
}

}  // namespace Server
