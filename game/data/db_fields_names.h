/*
 * Gives the short keys of the player record as compile-time strings. The keys of several levels
 * stand in one flat list, and a path joins one from each level, such as cm, then a mission key,
 * then s for that mission's score. A key is unique only inside its own object. The Map functions
 * of player_data.cpp spell the same keys as their own literals, so a key changed here has to
 * change there too.
 */
#pragma once
// The database keys of the player record, for code that builds paths or reads single children.
namespace Velorin::Data {

struct DbFieldsNames {
    static constexpr const char* avatar = "a";
    static constexpr const char* facebook = "f";
    static constexpr const char* token = "tk";
    static constexpr const char* country = "co";
    static constexpr const char* compete = "cmpt";
    static constexpr const char* nickname = "n";
    static constexpr const char* registered = "rg";
    static constexpr const char* lastOnline = "lo";
    static constexpr const char* profileViews = "pv";
    static constexpr const char* gems = "g";
    static constexpr const char* fps = "fps";
    static constexpr const char* wasGranted = "wg";
    static constexpr const char* grantCombo = "gc";
    static constexpr const char* bought = "b";
    static constexpr const char* equiped = "e";
    static constexpr const char* lifesRefillMoment = "lrt";
    static constexpr const char* completedMissions = "cm";
    static constexpr const char* skinId = "sid";
    static constexpr const char* score = "s";
    static constexpr const char* totalScore = "ts";
    static constexpr const char* totalTime = "tt";
    static constexpr const char* time = "t";
    static constexpr const char* balanceFairIndex = "bfi";
    static constexpr const char* playerId = "pid";
    static constexpr const char* dailyCups = "dc";
    static constexpr const char* weeklyCups = "wc";
    static constexpr const char* language = "lang";
    static constexpr const char* appVersion = "vrsn";
    static constexpr const char* tutorial = "tut";
    // The same text as gems: g is gold under dc or wc, but gems at the top of the record. In the
    // same way s is silver or a mission's score, and b is bronze or the bought offers.
    static constexpr const char* gold = "g";
    static constexpr const char* silver = "s";
    static constexpr const char* bronze = "b";
};

}  // namespace Velorin::Data
