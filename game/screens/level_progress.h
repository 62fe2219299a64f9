#pragma once
// Where a total score stands between two levels, as the player card and the profile draw it.
#include <cstdint>
#include <vector>

#include "engine/color.h"

namespace Engine {
class Image;
}

namespace Velorin {

class Balance;

struct LevelProgress {
    int32_t level = 1;
    int32_t rank = 1;
    int64_t intoLevel = 0;  // score since the level began
    int64_t delta = 1;      // score from this level to the next
    float fill = 0;         // intoLevel / delta, clamped to 0..1
};

// Level 1 with nothing filled without a balance.
LevelProgress LevelProgressOf(const Balance* balance, int64_t totalScore);

// The bar of a level: the fill at its share in the rank's colour, the back in the same colour with its own
// alpha. Either image may be null; no colours leaves them as they are.
void PaintLevelBar(const LevelProgress& progress, const std::vector<Engine::Color>& ranksColors, Engine::Image* fill,
                   Engine::Image* back);

}  // namespace Velorin
