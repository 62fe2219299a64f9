#pragma once
// Where the screens open another player's profile. The profile popup is not part of the game yet: until it
// is, the request is logged ("[RatingPopup] Open profile of <id>") and nothing opens. It will take the
// "Player" popup from the "Popups" pool and show the id there, reopening the screen it came from.
#include <string>

namespace Engine {
class World;
}

namespace Velorin {

enum class ProfileFrom { Rating, DailyAwards, Leaderboard };

void OpenPlayerProfile(Engine::World& world, ProfileFrom from, const std::string& playerId);

}  // namespace Velorin
