/*
 * Translates the place a profile was opened from into a log tag and the two origin flags of
 * PlayerPopup::ShowFor; a leaderboard sets neither flag, so the popup gets both as false.
 */
#include "game/screens/profile_opener.h"

#include "engine/log.h"
#include "game/screens/player_popup.h"

namespace Velorin {

void OpenPlayerProfile(Engine::World& world, ProfileFrom from, const std::string& playerId) {
    const char* owner = from == ProfileFrom::Rating        ? "RatingPopup"
                        : from == ProfileFrom::DailyAwards ? "DailyAwardsPopup"
                                                           : "LeaderboardItem";
    Engine::Log::Info(std::string("[") + owner + "] Open profile of " + playerId);
    PlayerPopup::ShowFor(world, playerId, from == ProfileFrom::Rating, from == ProfileFrom::DailyAwards);
}

}  // namespace Velorin
