/*
 * Moves results between requests, the boards in memory and storage. Each handler collects its
 * arguments through FunctionArgs and checks ok() before it uses them, since an optional may be
 * empty until then. PushPlayer works out the places, stores through PutIfBetter, and repeats a
 * daily result on the week's board. A storage failure ends a request with an error, while
 * GetRating and GetCountries only read the boards.
 */
#include "server/ratings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "server/board_names.h"
#include "server/function_args.h"
#include "server/json_input.h"
#include "server/limits.h"
#include "server/utc_calendar.h"

namespace Server {

using nlohmann::json;

namespace {
// The largest season that still fits the int32_t a BoardId is made from, so the casts below lose
// nothing.
constexpr int64_t kMaxSeason = INT32_MAX;
constexpr double kMaxTime = 1e9;  // seconds; far beyond any run
}  // namespace

// A tie keeps the entry already there, because RanksBefore is false for equal keys. With 500
// points in 40 s on the board, 500 in 38 s replaces it, while 500 in 40 s with another skin does
// not.
bool PutIfBetter(Core& core, const BoardId& id, const BoardEntry& entry, bool& replaced) {
    const Board* board = core.boards.Find(id);
    const BoardEntry* current = board ? board->Find(entry.key.uid) : nullptr;
    replaced = !current || RanksBefore(entry.key, current->key);
    if (!replaced) return true;
    // Storage comes first: if it fails, the board in memory still holds the old entry.
    if (!core.storage.PutEntry(StoredEntry{id, entry})) return false;
    core.boards.Put(id, entry);
    return true;
}

Reply PushPlayer(Core& core, const Identity& who, const json& data) {
    FunctionArgs args(data);
    const json* player = args.Object("player");
    auto boardName = args.Text("country", kMaxTextBytes);
    auto season = args.Int("cloudFairIndex", 0, kMaxSeason);
    args.Text("playerCountry", kMaxTextBytes, false);
    args.Text("playerNickname", kMaxTextBytes, false);
    if (!args.ok()) return InvalidArgument(args.problem());
    FunctionArgs entryArgs(*player);
    auto pid = entryArgs.Text("pid", kMaxTextBytes);
    auto score = entryArgs.Int("s", 0, INT64_MAX);
    auto time = entryArgs.Number("t", 0, kMaxTime);
    auto sid = entryArgs.Int("sid", INT32_MIN, INT32_MAX, false);
    if (!entryArgs.ok()) return InvalidArgument("player: " + entryArgs.problem());
    std::optional<BoardId> id = BoardNamed(*boardName, static_cast<int32_t>(*season), core.clock.NowMs());
    // Cups keep medals in the key, and the week's board is filled from daily results below, so
    // neither takes a push.
    if (!id || id->kind == BoardKind::Cups || id->kind == BoardKind::Weekly)
        return InvalidArgument("\"country\" must be \"global\", \"daily\" or a country code");
    if (*pid != who.uid) return Reply::Error(Status::PermissionDenied, "A player pushes only its own results");

    BoardEntry entry{RankKey{*score, 0, 0, *time, who.uid}, static_cast<int32_t>(sid.value_or(0))};
    // Both places are read before the entry is put, because putting it may change the board. On a
    // missing board the player has no place (-1) and the new result would come first (0).
    const Board* board = core.boards.Find(*id);
    int64_t prevIndex = board ? board->PlaceOf(who.uid) : -1;
    int64_t alone = board ? static_cast<int64_t>(board->PlaceAmongOthers(entry.key)) : 0;
    bool replaced;
    if (!PutIfBetter(core, *id, entry, replaced)) return StorageFailure();
    // A better result that moves the player from place 7 to 3 gives prevIndex 7 and newIndex 3. A
    // worse one that would land at 7 leaves the player at 3, so newIndex is 3 and
    // notSoGoodResultIndex is 7.
    int64_t newIndex = replaced ? alone : prevIndex;
    // The day's results also make the week's board, which only the weekly cups read.
    if (id->kind == BoardKind::Daily) {
        BoardId week{BoardKind::Weekly, id->season, std::to_string(UtcWeekOfDay(UtcDay(core.clock.NowMs())))};
        bool ignored;
        if (!PutIfBetter(core, week, entry, ignored)) return StorageFailure();
    }
    // A record downloaded on another device must still say the player competes; a player without a
    // record gets none made here (a bare one would stand in for the real one on a new device).
    bool hasRecord = false;
    if (!core.storage.ForEachLeaf("players/" + who.uid, [&](const Leaf&) { return !(hasRecord = true); }))
        return StorageFailure();
    json competes;
    Keys flag{"players", who.uid, "cmpt"};
    // The flag is written only when it is not already true, so repeated pushes queue no further
    // change for listeners.
    if (hasRecord && (!core.db.Read(flag, competes) || (competes != true && !core.db.Write(flag, true))))
        return StorageFailure();
    return Reply::Json(Dump({{"prevIndex", prevIndex}, {"notSoGoodResultIndex", alone}, {"newIndex", newIndex}}));
}

Reply DeletePlayer(Core& core, const Identity& who, const json& data) {
    FunctionArgs args(data);
    auto pid = args.Text("pid", kMaxTextBytes);
    args.Int("cloudFairIndex", 0, kMaxSeason);
    if (!args.ok()) return InvalidArgument(args.problem());
    if (!who.IsMaintainer() && *pid != who.uid)
        return Reply::Error(Status::PermissionDenied, "A player deletes only itself");
    // The id becomes a key in the database path below, and a maintainer may name an account other
    // than its own.
    if (!IsValidKey(*pid)) return InvalidArgument("\"pid\" is not an account id");
    // Every season's entries go, with the cups won: the player asked to be forgotten. The boards in
    // memory know each entry the storage holds.
    if (!core.db.Write({"players", *pid}, json()) || !core.storage.DeleteAwardsOf(*pid)) return StorageFailure();
    std::vector<BoardId> left = core.boards.RemoveEverywhere(*pid);
    for (auto& id : left)
        if (!core.storage.DeleteEntry(id, *pid)) return StorageFailure();
    return Reply::Json(Dump({{"pid", *pid}, {"boards", left.size()}}));
}

Reply GetRating(Core& core, const Identity& who, const json& data) {
    FunctionArgs args(data);
    auto pid = args.Text("pid", kMaxTextBytes, false);
    auto boardName = args.Text("country", kMaxTextBytes);
    auto season = args.Int("cloudFairIndex", 0, kMaxSeason);
    auto portion = args.Int("portion", 0, INT32_MAX, false);
    if (!args.ok()) return InvalidArgument(args.problem());
    std::optional<BoardId> id = BoardNamed(*boardName, static_cast<int32_t>(*season), core.clock.NowMs());
    if (!id) return InvalidArgument("\"country\" names no board");

    const Board* board = core.boards.Find(*id);
    const int64_t size = core.portionSize;
    const int64_t total = board ? static_cast<int64_t>(board->Size()) : 0;
    json answer = json::object();
    std::optional<int64_t> playerPortion;
    if (board && pid && !pid->empty()) {
        int64_t place = board->PlaceOf(*pid);
        if (place >= 0) {
            // Place 23 with portions of 10 is in portion 2. The size must be above zero, as it
            // divides here.
            playerPortion = place / size;
            answer["player"] = {{"index", place},
                                {"portion", *playerPortion},
                                {"leader", LeaderJson(id->kind, *board->Find(*pid))}};
        }
    }
    // The portion of the last entry, not total / size: 20 entries in tens end in portion 1, 25 in
    // portion 2. An empty board has portion 0.
    int64_t lastPortion = total > 0 ? (total - 1) / size : 0;
    // A requested portion wins over the player's own, and one past the end becomes the last.
    int64_t shown = std::min(portion ? *portion : playerPortion.value_or(0), lastPortion);
    int64_t begin = shown * size;
    json list = json::array();
    if (shown > 0) list.push_back(nullptr);  // the link to the portion before
    std::vector<BoardEntry> window = board ? board->Window(static_cast<size_t>(begin), static_cast<size_t>(size))
                                           : std::vector<BoardEntry>{};
    for (auto& entry : window) list.push_back(LeaderJson(id->kind, entry));
    if (begin + static_cast<int64_t>(window.size()) < total) list.push_back(nullptr);  // ... and after
    answer["beginIndex"] = begin;
    // Inclusive, so an empty board answers beginIndex 0 and endIndex -1.
    answer["endIndex"] = begin + static_cast<int64_t>(window.size()) - 1;
    answer["totalSize"] = total;
    answer["portion"] = shown;
    answer["portionSize"] = size;
    answer["list"] = std::move(list);
    if (auto reset = BoardResetMs(*id)) answer["resetsAt"] = *reset;
    return Reply::Json(Dump(answer));
}

Reply GetCountries(Core& core, const Identity& who, const json& data) {
    FunctionArgs args(data);
    auto season = args.Int("cloudFairIndex", 0, kMaxSeason);
    if (!args.ok()) return InvalidArgument(args.problem());
    std::vector<std::pair<std::string, size_t>> countries;
    for (auto& id : core.boards.Ids(BoardKind::Country))
        if (id.season == *season) countries.emplace_back(id.scope, core.boards.Find(id)->Size());
    // Largest board first; equal sizes go by name, which keeps the order the same from call to
    // call.
    std::sort(countries.begin(), countries.end(),
              [](auto& a, auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    json list = json::array();
    for (auto& [name, size] : countries) list.push_back({{"name", name}, {"size", size}});
    return Reply::Json(Dump(list));
}

}  // namespace Server
