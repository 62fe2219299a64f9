#pragma once
// The figures the result popup shows of one run: the gems it earns, the one step of levels it draws, the
// place of a rating answer. Pure functions of the record before the run.
#include <cstdint>
#include <string>

namespace Velorin {

class Balance;

// The multiples of plasmaPerGem from totalBefore to totalBefore + score, both included, counting from 1: a
// total that ended on a multiple counts it again in the next run. None when plasmaPerGem is not above 0.
int32_t GemsForRun(int64_t totalBefore, int64_t score, int64_t plasmaPerGem);

// The levels the popup's bar goes from and to: always one step, the last one when the run crossed several.
struct LevelStep {
    int32_t level = 1;
    int32_t nextLevel = 2;
};
LevelStep LevelStepOf(const Balance& balance, int64_t totalBefore, int64_t score);

// A rating's place as shown: the new place when there is one, else the previous one ("#{0}"), else "---";
// up is how many places the player rose (0: no "up" sign).
struct PlaceShown {
    std::string text;
    int32_t up = 0;
};
PlaceShown ShowPlace(int32_t prevPlace, int32_t newPlace);

}  // namespace Velorin
