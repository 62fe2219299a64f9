/*
 * Computes level costs, level starts, levels and ranks from the tuning values. Everything rests on
 * GetDeltaForLevel: GetPlasmaForLevel sums its results and GetLevel walks the same sum, so the two
 * agree on where a level starts. Sums stop at the int64 maximum instead of overflowing.
 */
#include "game/progress/levels.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/format.h"

namespace Velorin::Levels {
namespace {

constexpr int64_t kMaxScore = std::numeric_limits<int64_t>::max();

// Needs b to be zero or more; a negative b would overflow the subtraction.
int64_t SaturatingAdd(int64_t a, int64_t b) { return a > kMaxScore - b ? kMaxScore : a + b; }

int32_t DigitCount(int64_t v) {
    int32_t n = 1;
    while (v >= 10) v /= 10, ++n;
    return n;
}

int64_t Pow10(int32_t k) {
    int64_t m = 1;
    while (k-- > 0) m *= 10;
    return m;
}

std::vector<std::string> Lines(const Data::LevelUpData& up, int64_t (*value)(const Data::LevelUpData&, int32_t)) {
    std::vector<std::string> lines;
    for (int32_t level = 1; level <= 50; ++level) lines.push_back(Engine::Format("{0} - {1}", level, value(up, level)));
    return lines;
}

}  // namespace

// Growth is geometric, then the lower half of the digits is zeroed: delta 100 and coef 1.5 at
// level 3 give 225, three digits, so m is 10 and the result 220.
int64_t GetDeltaForLevel(const Data::LevelUpData& up, int32_t level) {
    int32_t delta = std::max(up.delta, 1);
    if (level <= 1) return delta;
    float coef = std::max(up.coef, 1.0f);
    // Single precision, as the tuning was made with; the product may pass every integer range.
    float v = static_cast<float>(std::pow(static_cast<double>(coef), static_cast<double>(level - 1))) *
              static_cast<float>(delta);
    // The negated comparison also sends NaN to the maximum, and the bound keeps the cast within
    // int64_t.
    int64_t whole = !(v < 9.2e18f) ? kMaxScore : static_cast<int64_t>(v);
    int64_t m = Pow10(DigitCount(whole) / 2);
    return whole / m * m;
}

int64_t GetPlasmaForLevel(const Data::LevelUpData& up, int32_t level) {
    level = std::min(level, kMaxLevel);
    int64_t sum = 0;
    for (int32_t l = 1; l < level && sum < kMaxScore; ++l) sum = SaturatingAdd(sum, GetDeltaForLevel(up, l));
    return sum;
}

int32_t GetLevel(const Data::LevelUpData& up, int64_t totalScore) {
    int64_t start = 0;
    for (int32_t level = 1; level < kMaxLevel; ++level) {
        int64_t end = SaturatingAdd(start, GetDeltaForLevel(up, level));
        // A score equal to the end belongs to the next level: with delta 100, 99 is level 1 and
        // 100 is level 2.
        if (totalScore < end || end == kMaxScore) return level;
        start = end;
    }
    return kMaxLevel;
}

int32_t GetRank(const Data::LevelUpData& up, int32_t level) { return level / std::max(up.rank, 1) + 1; }

std::vector<std::string> DeltaLines(const Data::LevelUpData& up) { return Lines(up, GetDeltaForLevel); }
std::vector<std::string> LevelLines(const Data::LevelUpData& up) { return Lines(up, GetPlasmaForLevel); }

}  // namespace Velorin::Levels
