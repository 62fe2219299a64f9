#pragma once
// The player record: the same fields and keys in the local profile file and in the online record.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Framework {
class JsonMapper;
}

namespace Velorin::Data {

// The best result of a mission.
struct ResultData {
    int64_t score = 0;              // "s"
    double time = 0;                // "t": seconds
    bool pushedGlobal = false;      // "pg"
    bool pushedLocal = false;       // "pl"
    bool pushedDaily = false;       // "pd"
    int64_t balanceFairIndex = 0;   // "bfi"
    int64_t skinId = 0;             // "sid"
};

// Cups of a rating period; filled by the server.
struct DailyCupsData {
    int32_t gold = 0;                      // "g"
    int32_t silver = 0;                    // "s"
    int32_t bronze = 0;                    // "b"
    std::optional<std::string> updated;    // "up": date of the latest award
    std::optional<std::string> selfViewed; // "sv"
    std::optional<std::string> viewed;     // "v"
};

struct PlayerData {
    std::optional<std::string> avatar;         // "a": 1-based avatar number as text
    std::optional<std::string> facebook;       // "f": linked social user id
    std::optional<std::string> facebookToken;  // "tk"
    std::optional<std::string> country;        // "co": two letters, or "International"
    bool compete = false;                      // "cmpt"
    std::optional<std::string> nickname;       // "n"
    int64_t lastOnline = 0;                    // "lo": ms since 1970 UTC, written by the server
    int64_t registered = 0;                    // "rg": ms since 1970 UTC
    int64_t profileViews = 0;                  // "pv"
    int64_t lifesRefillMoment = 0;             // "lrt": ms since 1970 on the device clock; 0 is full
    std::map<std::string, ResultData> completedMissions;  // "cm": by mission key ("m1")
    int64_t totalScore = 0;                    // "ts"
    double totalTime = 0;                      // "tt": seconds
    int64_t gems = 0;                          // "g"
    int64_t wasGranted = 0;                    // "wg": ms since 1970 UTC of the last calendar award
    int32_t grantCombo = 0;                    // "gc"
    std::optional<std::u16string> bought;      // "b": one code unit per owned offer id
    std::optional<std::u16string> equiped;     // "e": one code unit per equipped offer id
    double fps = 0;                            // "fps"
    std::optional<DailyCupsData> dailyCups;    // "dc"
    std::optional<DailyCupsData> weeklyCups;   // "wc"
    std::optional<std::string> language;       // "lang"
    std::optional<std::string> appVersion;     // "vrsn"
};

// The record's keys, for records that hold one (the profile).
void Map(Framework::JsonMapper& m, PlayerData& d);

std::string ToJson(const PlayerData& data, int indent = -1);
// False with the reason in error when the text is not a record (out is then unchanged).
bool FromJson(std::string_view text, PlayerData& out, std::string& error);

}  // namespace Velorin::Data
