/*
 * Turns the score into a layout number and reloads the map only when that number differs from the
 * mission's current one.
 */
#include "game/world/shuffle_choice.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "game/world/mission.h"
#include "game/world/shuffle_loader.h"

namespace Velorin {

int32_t ShuffleNumber(int64_t totalScore, int64_t shuffleInterval, int32_t configsCount) {
    // With an interval of 1000 and 3 layouts, a score of 2500 gives 2, and 3500 gives 3, which
    // wraps to 0.
    int64_t q = shuffleInterval > 0 && totalScore > 0 ? totalScore / shuffleInterval : 0;
    if (configsCount > 0) return static_cast<int32_t>(q % configsCount);
    // Capped, as the quotient may exceed 32 bits.
    return static_cast<int32_t>(std::min<int64_t>(q, std::numeric_limits<int32_t>::max()));
}

bool ReshuffleIfChanged(Mission& mission, int64_t totalScore, int64_t shuffleInterval) {
    ShuffleLoader* loader = mission.GetNavMesh();
    if (!loader) {
        Engine::Log::Error("[Mission] No layout loader: the map keeps its layout");
        return false;
    }
    int32_t number = ShuffleNumber(totalScore, shuffleInterval, loader->GetShuffleConfigsCount());
    if (number == mission.ShuffleGen()) return false;
    mission.LoadShuffle(number, TutorialSteps::None);
    // Must follow the load, or the old placement would be remembered.
    mission.RememberInitState();
    return true;
}

}  // namespace Velorin
