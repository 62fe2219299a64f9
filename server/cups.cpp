/*
 * Turns ended daily and weekly boards into stored awards, and awards into cup counts. RunCupJobs
 * groups the ended boards by period; AwardPeriod then stores the awards, credits the winners and
 * deletes the boards, so a settled period has nothing left to find. GetDailyAwards and
 * MakeCupsRating run those jobs first, so that the awards they read are current. MakeCupsRating
 * and CorrectPlayersCups compute counts afresh from the awards instead of adding to the old ones.
 * A failure midway leaves earlier changes in place, so the surrounding transaction has to be
 * rolled back.
 */
#include "server/cups.h"

#include <map>
#include <nlohmann/json.hpp>

#include "server/board_names.h"
#include "server/function_args.h"
#include "server/json_input.h"
#include "server/limits.h"
#include "server/utc_calendar.h"

namespace Server {

using nlohmann::json;

namespace {

constexpr int kPlaces = 3;
// Indexed by place: 0 is gold, 1 silver and 2 bronze. The cups board keeps the same order in k1,
// k2 and k3.
const char* const kPlaceKeys[kPlaces] = {"g", "s", "b"};

const char* RecordKey(BoardKind kind) { return kind == BoardKind::Daily ? "dc" : "wc"; }

// The date a period's cups carry: the day itself, or the last day of the week.
std::string AwardDate(BoardKind kind, int64_t period) {
    // A week whose first day is 100 carries the date of day 106.
    return DateText(kind == BoardKind::Daily ? period : FirstDayOfWeek(period) + 6);
}

// Anything but an integer under the key counts as 0, so a missing or odd record doesn't stop the
// award.
int64_t CountOf(const json& cups, const char* key) {
    if (!cups.is_object()) return 0;
    auto it = cups.find(key);
    return it != cups.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

// Writes the counts and date over the record's cups as they are now, keeping what else the player's
// client keeps there.
bool WriteCups(Core& core, const std::string& uid, BoardKind kind, json cups, const int64_t (&counts)[kPlaces],
               const std::optional<std::string>& date) {
    // A record that isn't an object, such as null, is replaced by a new one.
    if (!cups.is_object()) cups = json::object();
    for (int p = 0; p < kPlaces; ++p) cups[kPlaceKeys[p]] = counts[p];
    if (date) cups["up"] = *date;
    else cups.erase("up");
    return core.db.Write({"players", uid, RecordKey(kind)}, cups);
}

bool CreditRecord(Core& core, const Award& award) {
    json cups;
    if (!core.db.Read({"players", award.uid, RecordKey(award.kind)}, cups)) return false;
    int64_t counts[kPlaces];
    // Adds one to the place won and copies the other two. Calling this twice for one award would
    // count it twice; AwardPeriod prevents that by looking for stored awards first.
    for (int p = 0; p < kPlaces; ++p) counts[p] = CountOf(cups, kPlaceKeys[p]) + (p == award.place ? 1 : 0);
    return WriteCups(core, award.uid, award.kind, std::move(cups), counts, AwardDate(award.kind, award.period));
}

bool CreditCupsBoard(Core& core, const Award& award) {
    BoardId id{BoardKind::Cups, award.season, {}};
    // An account new to the season's cups board starts from zeros; otherwise its current entry is
    // raised.
    BoardEntry entry{RankKey{0, 0, 0, 0, award.uid}, 0};
    if (const Board* board = core.boards.Find(id))
        if (const BoardEntry* current = board->Find(award.uid)) entry = *current;
    (award.place == 0 ? entry.key.k1 : award.place == 1 ? entry.key.k2 : entry.key.k3) += 1;
    // Memory follows only after the storage has accepted the entry, which keeps the two the same.
    if (!core.storage.PutEntry(StoredEntry{id, entry})) return false;
    core.boards.Put(id, entry);
    return true;
}

// The season whose board gives a period's cups: the newest one that has results then.
bool AwardPeriod(Core& core, BoardKind kind, int64_t period, const std::vector<BoardId>& boards) {
    std::vector<Award> already;
    if (!core.storage.Awards(kind, period, already)) return false;
    // Stored awards mean that the period was already credited. A board that turns up for it later
    // is then deleted without giving cups again.
    if (already.empty()) {
        const BoardId* newest = &boards.front();
        for (auto& id : boards)
            if (id.season > newest->season) newest = &id;
        // The ids come from Boards::Ids, which lists only boards with entries, so Find isn't null
        // here. A board with two entries gives gold and silver and no bronze.
        std::vector<BoardEntry> top = core.boards.Find(*newest)->Window(0, kPlaces);
        for (int place = 0; place < static_cast<int>(top.size()); ++place) {
            const BoardEntry& e = top[place];
            Award award{kind, period, place, newest->season, e.key.uid, e.key.k1, e.key.time, e.sid};
            if (!core.storage.PutAward(award) || !CreditRecord(core, award)) return false;
            if (kind == BoardKind::Daily && !CreditCupsBoard(core, award)) return false;
        }
    }
    // Every season's board for the period goes, including those that gave no cups.
    for (auto& id : boards) {
        if (!core.storage.DeleteBoard(id)) return false;
        core.boards.RemoveBoard(id);
    }
    return true;
}

// The ended boards of a kind by period.
std::map<int64_t, std::vector<BoardId>> EndedBoards(const Core& core, BoardKind kind, int64_t current) {
    std::map<int64_t, std::vector<BoardId>> ended;
    // The current period is still running and is left out: with current at 200, board 199 has
    // ended and board 200 has not.
    for (auto& id : core.boards.Ids(kind))
        if (auto period = ScopeNumber(id); period && *period < current) ended[*period].push_back(id);
    return ended;
}

}  // namespace

Reply RunCupJobs(Core& core) {
    int64_t today = UtcDay(core.clock.NowMs());
    json done = json::object();
    for (auto [kind, current, name] : {std::tuple{BoardKind::Daily, today, "days"},
                                       std::tuple{BoardKind::Weekly, UtcWeekOfDay(today), "weeks"}}) {
        // These are copies of the ids, so AwardPeriod can delete boards while the loop runs.
        auto ended = EndedBoards(core, kind, current);
        for (auto& [period, boards] : ended)
            if (!AwardPeriod(core, kind, period, boards)) return StorageFailure();
        done[name] = ended.size();
    }
    return Reply::Json(Dump(done));
}

// Takes the earliest reset among the boards still held. A board that has ended but isn't awarded
// yet gives a time in the past, meaning that work is due now.
int64_t NextCupJobMs(const Core& core) {
    int64_t next = INT64_MAX;
    for (auto kind : {BoardKind::Daily, BoardKind::Weekly})
        for (auto& id : core.boards.Ids(kind))
            if (auto reset = BoardResetMs(id)) next = std::min(next, *reset);
    return next;
}

Reply GetDailyAwards(Core& core, const Identity& who, const json& data) {
    FunctionArgs args(data);
    auto offset = args.Int("offset", 0, 100000);
    args.Text("pid", kMaxTextBytes, false);
    if (!args.ok()) return InvalidArgument(args.problem());
    // Settles ended days first, so yesterday's awards are there even if no job has run since
    // midnight.
    Reply jobs = RunCupJobs(core);
    if (!jobs.ok()) return jobs;
    int64_t yesterday = UtcDay(core.clock.NowMs()) - 1;
    // Offset 0 is yesterday, the latest day that can have awards. With today at 200, offset 3
    // gives day 196.
    int64_t day = yesterday - *offset;
    std::vector<Award> awards;
    std::optional<int64_t> first;
    if (!core.storage.Awards(BoardKind::Daily, day, awards) || !core.storage.FirstAwardPeriod(BoardKind::Daily, first))
        return StorageFailure();
    // maxOffset reaches back to the first awarded day: with yesterday at 199 and the first at 150
    // it is 49. It is 0 without awards.
    json answer = {{"date", DateText(day)},
                   {"offset", *offset},
                   {"maxOffset", first ? std::max<int64_t>(0, yesterday - *first) : 0}};
    // A day without awards has no "pedestal" key at all, rather than an empty list.
    if (!awards.empty()) {
        json pedestal = json::array();
        for (auto& a : awards) pedestal.push_back({{"pid", a.uid}, {"s", a.score}, {"t", a.time}, {"sid", a.sid}});
        answer["pedestal"] = std::move(pedestal);
    }
    return Reply::Json(Dump(answer));
}

Reply MakeCupsRating(Core& core, const Identity& who, const json& data) {
    FunctionArgs args(data);
    auto season = args.Int("cloudFairIndex", 0, INT32_MAX);
    if (!args.ok()) return InvalidArgument(args.problem());
    Reply jobs = RunCupJobs(core);
    if (!jobs.ok()) return jobs;
    std::vector<Award> awards;
    if (!core.storage.Awards(BoardKind::Daily, -1, awards)) return StorageFailure();
    std::map<std::string, BoardEntry> tally;
    for (auto& a : awards) {
        if (a.season != *season) continue;
        // try_emplace returns the account's existing tally when there is one, so its awards add
        // up.
        BoardEntry& e = tally.try_emplace(a.uid, BoardEntry{RankKey{0, 0, 0, 0, a.uid}, 0}).first->second;
        (a.place == 0 ? e.key.k1 : a.place == 1 ? e.key.k2 : e.key.k3) += 1;
    }
    BoardId id{BoardKind::Cups, static_cast<int32_t>(*season), {}};
    // The old board goes entirely before the tally is written, so an account without awards in
    // this season doesn't keep an entry.
    if (!core.storage.DeleteBoard(id)) return StorageFailure();
    core.boards.RemoveBoard(id);
    for (auto& [uid, entry] : tally) {
        if (!core.storage.PutEntry(StoredEntry{id, entry})) return StorageFailure();
        core.boards.Put(id, entry);
    }
    return Reply::Json(Dump({{"size", tally.size()}}));
}

Reply CorrectPlayersCups(Core& core, const Identity& who, const json& data) {
    FunctionArgs args(data);
    if (!args.ok()) return InvalidArgument(args.problem());
    struct Cups {
        int64_t counts[kPlaces] = {0, 0, 0};
        // Stays -1 when no award was seen, which later means that the record should have no "up"
        // date.
        int64_t last = -1;
    };
    // What the awards say, and whose records hold cups now.
    std::map<std::pair<std::string, BoardKind>, Cups> expected;
    for (auto kind : {BoardKind::Daily, BoardKind::Weekly}) {
        std::vector<Award> awards;
        if (!core.storage.Awards(kind, -1, awards)) return StorageFailure();
        for (auto& a : awards) {
            Cups& c = expected[{a.uid, kind}];
            c.counts[a.place] += 1;
            c.last = std::max(c.last, a.period);
        }
    }
    std::map<std::pair<std::string, BoardKind>, bool> holders;
    bool scanned = core.storage.ForEachLeaf("players", [&](const Leaf& leaf) {
        Keys keys;
        std::string ignored;
        // The second key is the account and the third tells daily from weekly. Several leaves of
        // one record fall on the same map key, so it is listed once.
        if (SplitPath(leaf.path, keys, ignored) && keys.size() >= 3 && (keys[2] == "dc" || keys[2] == "wc"))
            holders[{keys[1], keys[2] == "dc" ? BoardKind::Daily : BoardKind::Weekly}] = true;
        return true;
    });
    if (!scanned) return StorageFailure();
    // Records that hold cups without any award behind them join with zero counts and get reset;
    // those with awards keep their counts.
    for (auto& [key, held] : holders) expected.try_emplace(key);

    int corrected = 0;
    for (auto& [key, cups] : expected) {
        auto& [uid, kind] = key;
        json now;
        if (!core.db.Read({"players", uid, RecordKey(kind)}, now)) return StorageFailure();
        std::optional<std::string> date;
        if (cups.last >= 0) date = AwardDate(kind, cups.last);
        // Only records that differ are written and counted as corrected. A missing count reads as
        // 0, so it matches an expected 0.
        bool same = now.is_object();
        for (int p = 0; p < kPlaces && same; ++p) same = CountOf(now, kPlaceKeys[p]) == cups.counts[p];
        // The date must equal that of the latest award, or be absent when there are no awards.
        if (same) same = date ? now.value("up", json()) == *date : !now.contains("up");
        if (same) continue;
        if (!WriteCups(core, uid, kind, std::move(now), cups.counts, date)) return StorageFailure();
        ++corrected;
    }
    return Reply::Json(Dump({{"corrected", corrected}}));
}

}  // namespace Server
