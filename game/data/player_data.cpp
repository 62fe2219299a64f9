// The JSON keys of the player record.
#include "game/data/player_data.h"

#include "framework/json_serializing.h"

namespace Velorin::Data {

using Framework::JsonMapper;

// The fields are passed by reference, so one list of keys can serve both writing and reading.
// Renaming a key cuts off the values already stored under the old one.
void Map(JsonMapper& m, ResultData& d) {
    m.Field("s", d.score);
    m.Field("t", d.time);
    m.Field("pg", d.pushedGlobal);
    m.Field("pl", d.pushedLocal);
    m.Field("pd", d.pushedDaily);
    m.Field("bfi", d.balanceFairIndex);
    m.Field("sid", d.skinId);
}

void Map(JsonMapper& m, DailyCupsData& d) {
    m.Field("g", d.gold);
    m.Field("s", d.silver);
    m.Field("b", d.bronze);
    m.Field("up", d.updated);
    m.Field("sv", d.selfViewed);
    m.Field("v", d.viewed);
}

// The values under cm, dc and wc are objects whose keys come from the two Maps above. That nesting
// lets g be gems here and gold there.
void Map(JsonMapper& m, PlayerData& d) {
    m.Field("a", d.avatar);
    m.Field("f", d.facebook);
    m.Field("tk", d.facebookToken);
    m.Field("co", d.country);
    m.Field("cmpt", d.compete);
    m.Field("n", d.nickname);
    m.Field("lo", d.lastOnline);
    m.Field("rg", d.registered);
    m.Field("pv", d.profileViews);
    m.Field("lrt", d.lifesRefillMoment);
    m.Field("cm", d.completedMissions);
    m.Field("ts", d.totalScore);
    m.Field("tt", d.totalTime);
    m.Field("g", d.gems);
    m.Field("wg", d.wasGranted);
    m.Field("gc", d.grantCombo);
    m.Field("b", d.bought);
    m.Field("e", d.equiped);
    m.Field("fps", d.fps);
    m.Field("dc", d.dailyCups);
    m.Field("wc", d.weeklyCups);
    m.Field("lang", d.language);
    m.Field("vrsn", d.appVersion);
}

std::string ToJson(const PlayerData& data, int indent) { return Framework::JsonSerializing::ToJson(data, indent); }

// Nothing here copies the record first, so the promise that out stays unchanged on failure rests
// on the framework call.
bool FromJson(std::string_view text, PlayerData& out, std::string& error) {
    return Framework::JsonSerializing::FromJson(text, out, error);
}

}  // namespace Velorin::Data
