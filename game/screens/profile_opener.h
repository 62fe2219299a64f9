#pragma once
// Where the screens open another player's profile: the request is logged ("[RatingPopup] Open profile of
// <id>") and the "Player" popup of the "Popups" pool shows that player, reopening the ratings or the daily
// awards it came from when it closes (PlayerPopup::ShowFor).
#include <string>

namespace Engine {
class World;
}

namespace Velorin {

enum class ProfileFrom { Rating, DailyAwards, Leaderboard };

void OpenPlayerProfile(Engine::World& world, ProfileFrom from, const std::string& playerId);

}  // namespace Velorin
