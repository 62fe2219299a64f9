#pragma once
// Cups: when a UTC day or week has ended, the top three of its board win gold, silver and bronze, kept
// as awards, counted into the winners' records ("dc" daily, "wc" weekly) and, for days, onto the cups
// board of the season. The day's and week's boards then start afresh. Internal to the backend.
#include "server/core.h"

namespace Server {

// Awards every ended day and week that has a board; running it again changes nothing.
Reply RunCupJobs(Core& core);
// When RunCupJobs next has something to do (ms), or INT64_MAX.
int64_t NextCupJobMs(const Core& core);

Reply GetDailyAwards(Core& core, const Identity& who, const nlohmann::json& data);
// Builds a season's cups board again from the awards.
Reply MakeCupsRating(Core& core, const Identity& who, const nlohmann::json& data);
// Sets every record's cup counts to what the awards say.
Reply CorrectPlayersCups(Core& core, const Identity& who, const nlohmann::json& data);

}  // namespace Server
