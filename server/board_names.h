#pragma once
// The boards as callers name them: "global", a country ("International" or two capital letters),
// "daily" (today's, in UTC), "weekly" (this week's) and "cups".
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "server/board.h"

namespace Server {

// Null when the name is none of them.
std::optional<BoardId> BoardNamed(const std::string& name, int32_t season, int64_t nowMs);
// The day or week number of a daily or weekly board.
std::optional<int64_t> ScopeNumber(const BoardId& id);
// When the board starts afresh (ms), for the daily and weekly boards.
std::optional<int64_t> BoardResetMs(const BoardId& id);
// A leader as the boards list it: "pid", "s", "t", "sid"; on the cups board "pid", "g", "s", "b".
nlohmann::json LeaderJson(BoardKind kind, const BoardEntry& entry);

}  // namespace Server
