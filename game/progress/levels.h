#pragma once
// The level arithmetic of the balance tree: cumulative score to level and rank. Deltas grow by coef per
// level and keep only their upper half of digits (delta 100, coef 1.5: 100, 150, 220, 330, 500, ...).
//
// Scores are 64-bit and saturate at the largest 64-bit value, so late levels that pass 2^31 stay sound.
// The tree promises delta, coef and rank of at least 1; lower values are read as 1 so the functions always
// end. Levels are capped at kMaxLevel, far beyond what play reaches with any growing tuning.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/balance_data.h"

namespace Velorin::Levels {

inline constexpr int32_t kMaxLevel = 1'000'000;

// Score needed to go from level to level + 1.
int64_t GetDeltaForLevel(const Data::LevelUpData& up, int32_t level);
// Cumulative score at which level begins (0 for level 1).
int64_t GetPlasmaForLevel(const Data::LevelUpData& up, int32_t level);
// The 1-based level of a cumulative score: the first level whose band [start, start + delta) holds it.
int32_t GetLevel(const Data::LevelUpData& up, int64_t totalScore);
// level / rank + 1.
int32_t GetRank(const Data::LevelUpData& up, int32_t level);

// "{level} - {value}" for levels 1 to 50: the deltas, or the cumulative starts.
std::vector<std::string> DeltaLines(const Data::LevelUpData& up);
std::vector<std::string> LevelLines(const Data::LevelUpData& up);

}  // namespace Velorin::Levels
