/*
 * Turns the board names that callers use into board ids, and ids and entries into reset times and
 * JSON. The scope of a daily or weekly board is its period number in decimal, taken from the given
 * time, so the same name leads to another board once the period turns.
 */
#include "server/board_names.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "server/utc_calendar.h"

namespace Server {

namespace {
bool IsCountryCode(const std::string& name) {
    return name == "International" ||
           (name.size() == 2 && name[0] >= 'A' && name[0] <= 'Z' && name[1] >= 'A' && name[1] <= 'Z');
}
}  // namespace

std::optional<BoardId> BoardNamed(const std::string& name, int32_t season, int64_t nowMs) {
    int64_t day = UtcDay(nowMs);
    if (name == "global") return BoardId{BoardKind::Global, season, {}};
    if (name == "cups") return BoardId{BoardKind::Cups, season, {}};
    if (name == "daily") return BoardId{BoardKind::Daily, season, std::to_string(day)};
    if (name == "weekly") return BoardId{BoardKind::Weekly, season, std::to_string(UtcWeekOfDay(day))};
    if (IsCountryCode(name)) return BoardId{BoardKind::Country, season, name};
    return std::nullopt;
}

std::optional<int64_t> ScopeNumber(const BoardId& id) {
    int64_t n = 0;
    auto [end, error] = std::from_chars(id.scope.data(), id.scope.data() + id.scope.size(), n);
    // The whole scope must be a number: "12a" ends early and an empty scope is an error, so both
    // give null.
    if (error != std::errc() || end != id.scope.data() + id.scope.size()) return std::nullopt;
    return n;
}

std::optional<int64_t> BoardResetMs(const BoardId& id) {
    auto n = ScopeNumber(id);
    if (!n) return std::nullopt;
    if (id.kind == BoardKind::Daily) return DayEndMs(*n);
    if (id.kind == BoardKind::Weekly) return WeekEndMs(*n);
    return std::nullopt;
}

nlohmann::json LeaderJson(BoardKind kind, const BoardEntry& entry) {
    const RankKey& k = entry.key;
    // "s" is the silver count here, but the score on the other boards.
    if (kind == BoardKind::Cups) return {{"pid", k.uid}, {"g", k.k1}, {"s", k.k2}, {"b", k.k3}};
    return {{"pid", k.uid}, {"s", k.k1}, {"t", k.time}, {"sid", entry.sid}};
}

}  // namespace Server
