/*
 * Works out the gems, level step and place text of a run by plain arithmetic on the totals and
 * places passed in, keeping no state.
 */
#include "game/screens/victory_result.h"

#include "engine/format.h"
#include "game/progress/balance.h"

namespace Velorin {

int32_t GemsForRun(int64_t totalBefore, int64_t score, int64_t plasmaPerGem) {
    if (plasmaPerGem <= 0) return 0;
    const int64_t from = totalBefore < 1 ? 1 : totalBefore;
    const int64_t to = totalBefore + score;
    if (to < from) return 0;
    // For 100 before, a score of 100 and 50 per gem: 200 / 50 - 99 / 50 = 4 - 1 = 3, for 100, 150
    // and 200.
    return static_cast<int32_t>(to / plasmaPerGem - (from - 1) / plasmaPerGem);
}

LevelStep LevelStepOf(const Balance& balance, int64_t totalBefore, int64_t score) {
    LevelStep step;
    step.level = balance.GetLevel(totalBefore);
    step.nextLevel = balance.GetLevel(totalBefore + score);
    // From level 3 to 6 the step is 5 to 6; with no level gained it is 3 to 4.
    if (step.nextLevel > step.level + 1)
        step.level = step.nextLevel - 1;
    else
        step.nextLevel = step.level + 1;
    return step;
}

PlaceShown ShowPlace(int32_t prevPlace, int32_t newPlace) {
    PlaceShown shown;
    const int32_t place = newPlace > 0 ? newPlace : prevPlace;
    shown.text = place > 0 ? Engine::Format("#{0}", place) : "---";
    if (prevPlace > 0 && newPlace > 0 && prevPlace > newPlace) shown.up = prevPlace - newPlace;
    return shown;
}

}  // namespace Velorin
