/*
 * Scans and repairs player records and board entries, and queues messages, each function answering
 * with a Reply. Arguments are read through FunctionArgs, and ok() must be tested before the
 * optionals are dereferenced. The functions that look at records share ForEachRecord, which groups
 * the stored leaves by player. The deleting ones first collect ids and then remove them, from
 * storage before the boards in memory.
 */
#include "server/maintenance.h"

#include <map>
#include <nlohmann/json.hpp>

#include "server/board_names.h"
#include "server/function_args.h"
#include "server/json_input.h"
#include "server/json_tree.h"
#include "server/limits.h"

namespace Server {

using nlohmann::json;

namespace {

// Calls visit with each player id and the record's leaves; they come in path order, so a record's
// leaves are together.
bool ForEachRecord(Core& core, const std::function<void(const std::string&, const std::vector<Leaf>&)>& visit) {
    std::string uid;
    std::vector<Leaf> leaves;
    bool ok = core.storage.ForEachLeaf("players", [&](const Leaf& leaf) {
        size_t start = sizeof("players/") - 1;
        if (leaf.path.size() <= start) return true;  // a scalar in place of the records
        size_t end = leaf.path.find('/', start);
        std::string owner = leaf.path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A new owner means the previous record is complete. This relies on path order: leaves of
        // one player that came apart would be visited as two records.
        if (owner != uid && !leaves.empty()) {
            visit(uid, leaves);
            leaves.clear();
        }
        uid = owner;
        leaves.push_back(leaf);
        return true;
    });
    // No later owner triggers the visit of the last record, so it happens here. When the scan
    // fails, earlier records have already been visited, so callers must drop what they gathered.
    if (ok && !leaves.empty()) visit(uid, leaves);
    return ok;
}

enum class Type { Text, Number, Boolean, Object };

bool HasType(const json& v, Type type) {
    switch (type) {
        case Type::Text: return v.is_string();
        case Type::Number: return v.is_number();
        case Type::Boolean: return v.is_boolean();
        // Arrays count as objects because Assemble turns an object with keys such as 0 and 1 into
        // an array.
        case Type::Object: return v.is_object() || v.is_array();
    }
    return false;
}

// Only the types of known keys matter: unknown keys pass and missing ones are no fault. A record
// that is a bare scalar, or that Assemble read as an array, is rejected.
bool IsPlayerRecord(const json& record) {
    static const std::map<std::string, Type> kTypes = {
        {"a", Type::Text},     {"f", Type::Text},     {"tk", Type::Text},    {"co", Type::Text},
        {"n", Type::Text},     {"lang", Type::Text},  {"vrsn", Type::Text},  {"b", Type::Text},
        {"e", Type::Text},     {"cmpt", Type::Boolean}, {"lo", Type::Number}, {"rg", Type::Number},
        {"pv", Type::Number},  {"lrt", Type::Number}, {"ts", Type::Number},  {"tt", Type::Number},
        {"g", Type::Number},   {"wg", Type::Number},  {"gc", Type::Number},  {"fps", Type::Number},
        {"cm", Type::Object},  {"dc", Type::Object},  {"wc", Type::Object},
    };
    if (!record.is_object()) return false;
    for (auto& [key, value] : record.items()) {
        auto it = kTypes.find(key);
        if (it != kTypes.end() && !HasType(value, it->second)) return false;
    }
    return true;
}

}  // namespace

// Ids are gathered during the scan and deleted after it, so the storage is not changed while it is
// being walked.
Reply DeleteCorruptedRecords(Core& core, const Identity& who, const json& data) {
    FunctionArgs args(data);
    auto season = args.Int("cloudFairIndex", 0, INT32_MAX);
    if (!args.ok()) return InvalidArgument(args.problem());
    std::vector<std::string> corrupted;
    bool scanned = ForEachRecord(core, [&](const std::string& uid, const std::vector<Leaf>& leaves) {
        if (!IsPlayerRecord(Assemble("players/" + uid, leaves))) corrupted.push_back(uid);
    });
    if (!scanned) return StorageFailure();
    for (auto& uid : corrupted) {
        // Writing null at players/uid is what removes the record.
        if (!core.db.Write({"players", uid}, json())) return StorageFailure();
        for (auto kind : {BoardKind::Global, BoardKind::Country, BoardKind::Daily, BoardKind::Weekly, BoardKind::Cups})
            for (auto& id : core.boards.Ids(kind)) {
                if (id.season != *season) continue;
                const Board* board = core.boards.Find(id);
                if (!board || !board->Find(uid)) continue;
                // Storage goes first: if it fails, the entry is still on the board in memory and
                // the two agree.
                if (!core.storage.DeleteEntry(id, uid)) return StorageFailure();
                core.boards.Remove(id, uid);
            }
    }
    return Reply::Json(Dump({{"deleted", corrupted}}));
}

// Checks each account on the board and removes the entries without one. Orphans are listed first,
// so the board does not change under the loop.
Reply Normalize(Core& core, const Identity& who, const json& data) {
    FunctionArgs args(data);
    auto season = args.Int("cloudFairIndex", 0, INT32_MAX);
    auto name = args.Text("country", kMaxTextBytes);
    if (!args.ok()) return InvalidArgument(args.problem());
    auto id = BoardNamed(*name, static_cast<int32_t>(*season), core.clock.NowMs());
    if (!id) return InvalidArgument("\"country\" names no board");
    std::vector<std::string> orphans;
    if (const Board* board = core.boards.Find(*id))
        for (auto& uid : board->Uids()) {
            std::optional<Account> account;
            // A failed read must end the call, or an account that could not be read would be taken
            // for a deleted one. Nothing has been removed at this point.
            if (!core.storage.GetAccount(uid, account)) return StorageFailure();
            if (!account) orphans.push_back(uid);
        }
    for (auto& uid : orphans) {
        if (!core.storage.DeleteEntry(*id, uid)) return StorageFailure();
        core.boards.Remove(*id, uid);
    }
    // Looked up after the removals, so size counts the entries left; without a board it is 0.
    const Board* board = core.boards.Find(*id);
    return Reply::Json(Dump({{"size", board ? board->Size() : 0}, {"removed", orphans.size()}}));
}

Reply GetPlayersNum(Core& core, const Identity& who, const json& data) {
    FunctionArgs args(data);
    if (!args.ok()) return InvalidArgument(args.problem());
    int64_t count = 0;
    // Counts records, not leaves: a player with 20 leaves adds 1.
    if (!ForEachRecord(core, [&](const std::string&, const std::vector<Leaf>&) { ++count; })) return StorageFailure();
    return Reply::Json(Dump(count));
}

Reply GetPlayersWithUndefined(Core& core, const Identity& who, const json& data) {
    FunctionArgs args(data);
    auto field = args.Text("field", kMaxTextBytes);
    if (!args.ok()) return InvalidArgument(args.problem());
    // The field becomes one segment of the path compared below, so it has to be a valid key.
    if (!IsValidKey(*field)) return InvalidArgument("\"field\" is not a key");
    std::vector<std::string> lacking;
    bool scanned = ForEachRecord(core, [&](const std::string& uid, const std::vector<Leaf>& leaves) {
        std::string prefix = "players/" + uid + "/" + *field;
        // A key is present when a leaf sits at it or below it. The slash matters: for "co",
        // players/u1/co and players/u1/co/x match, but players/u1/cob does not.
        for (auto& leaf : leaves)
            if (leaf.path == prefix || leaf.path.compare(0, prefix.size() + 1, prefix + "/") == 0) return;
        lacking.push_back(uid);
    });
    if (!scanned) return StorageFailure();
    return Reply::Json(Dump(lacking));
}

// Only stores the message; it does not wait for delivery. The pid is both the queue's addressee
// and part of the message, while country is included only when given.
Reply SendMessage(Core& core, const Identity& who, const json& data) {
    FunctionArgs args(data);
    auto pid = args.Text("pid", kMaxTextBytes);
    auto country = args.Text("country", kMaxTextBytes, false);
    if (!args.ok()) return InvalidArgument(args.problem());
    json message = {{"pid", *pid}};
    if (country) message["country"] = *country;
    if (!core.storage.QueueMessage(*pid, Dump(message), core.clock.NowMs())) return StorageFailure();
    return Reply::Json(Dump({{"queued", true}}));
}

}  // namespace Server
