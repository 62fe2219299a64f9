#pragma once
// Paying gems out: a flight from a place on screen to the gem counter, after which the gems are added to
// the player and the profile is saved. The player's balance changes only at the end, so what the
// counter shows and what is saved agree; without a counter on screen the gems are added at once.
#include <cstdint>
#include <functional>

namespace Engine {
class RectTransform;
}

namespace Velorin {

class Gems;
class Player;

// After delay seconds of real time, floor(gems * countCoef) gems fly from `from` to the counter; then
// AddGems(gems), SaveCache and onPaid. No gems: onPaid alone. When the counter or the player goes away
// during the flight nothing is added and onPaid does not run.
void PayOutGems(Gems* counter, Player& player, int64_t gems, float delay, Engine::RectTransform* from,
                float countCoef, std::function<void()> onPaid = {});

}  // namespace Velorin
