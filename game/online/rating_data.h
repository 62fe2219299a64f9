#pragma once
// The answers of the board functions as the screens read them: a portion of a board ("getRating"), the
// country boards ("getCountries") and a day's pedestal ("getDailyAwards"), and the records they list.
// Answers come from outside: each reader checks every member it uses and says what is wrong; an entry
// that is broken is left out and named, the rest of the answer still reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velorin::Data {

// One leader of a board. On the cups board "s" holds the silver cups and there is no time.
struct RatingLeaderData {
    std::string playerId;  // "pid"
    int32_t score = 0;     // "s"
    double time = 0;       // "t": seconds
    int32_t gold = 0;      // "g"
    int32_t bronze = 0;    // "b"
    int32_t skinId = 0;    // "sid"
};

// A window of a board around a position.
struct LeaderboardPortion {
    // A list entry: a leader, a link to the portion before (first) or after (otherwise), or a leader that
    // could not be read (it keeps its place; nothing is shown for it).
    struct Entry {
        enum class Kind { Leader, Link, Broken };
        Kind kind = Kind::Link;
        RatingLeaderData leader;
    };
    struct Player {
        int32_t index = 0;    // the player's 0-based place
        int32_t portion = 0;  // the portion that holds it
        RatingLeaderData leader;
    };

    int32_t beginIndex = 0;  // place of the first leader listed
    int32_t endIndex = -1;   // place of the last one (beginIndex - 1 when none)
    int32_t totalSize = 0;
    std::optional<int32_t> portion;  // the portion shown: a request past the end gets the last one
    std::vector<Entry> list;
    std::optional<Player> player;
};

// A country board and its number of players.
struct CountryInfo {
    std::string name;  // the country code
    int32_t size = 0;
};

// The pedestal of one past day.
struct DailyAwards {
    std::string date;       // "YYYY-MM-DD"
    int32_t offset = 0;     // days back from yesterday
    int32_t maxOffset = 0;  // the oldest day that has awards
    // In place order; absent when nobody won, or when a place could not be read (the others would take the
    // wrong cups).
    std::optional<std::vector<RatingLeaderData>> pedestal;
};

// A row of an older per-mission board.
struct LeaderData {
    std::string country;       // "co"
    std::string nickname;      // "n"
    int64_t lastOnline = 0;    // "lo": ms since 1970 UTC
    int64_t registered = 0;    // "rg"
    int64_t profileViews = 0;  // "pv"
    std::string playerId;      // "pid"
    int32_t score = 0;         // "s"
    double time = 0;           // "t"
};

// What a read found wrong: error when nothing could be used, skipped for each entry left out.
struct ReadReport {
    std::string error;
    std::vector<std::string> skipped;
};

std::optional<LeaderboardPortion> ReadLeaderboardPortion(std::string_view json, ReadReport& report);
std::optional<std::vector<CountryInfo>> ReadCountries(std::string_view json, ReadReport& report);
std::optional<DailyAwards> ReadDailyAwards(std::string_view json, ReadReport& report);
std::optional<LeaderData> ReadLeaderData(std::string_view json, ReadReport& report);

// Whether a code names a country board: two capital letters or "International".
bool IsCountryBoard(std::string_view code);

}  // namespace Velorin::Data
