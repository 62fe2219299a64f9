/*
 * Turns a total score into a level, a rank and a share of the bar, and paints that share on two
 * images. LevelProgressOf takes all the figures from the balance, so PaintLevelBar needs only its
 * result and the colours.
 */
#include "game/screens/level_progress.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "game/progress/balance.h"

namespace Velorin {

LevelProgress LevelProgressOf(const Balance* balance, int64_t totalScore) {
    LevelProgress p;
    if (!balance) return p;
    p.level = balance->GetLevel(totalScore);
    p.rank = balance->GetRank(p.level);
    // At least 1, because the share below divides by it.
    p.delta = std::max<int64_t>(balance->GetDeltaForLevel(p.level), 1);
    p.intoLevel = totalScore - balance->GetPlasmaForLevel(p.level);
    // 150 points into a level of 600 give 0.25. The casts matter: whole-number division would give
    // 0 until the level is complete.
    p.fill = std::clamp(static_cast<float>(static_cast<double>(p.intoLevel) / static_cast<double>(p.delta)), 0.0f, 1.0f);
    return p;
}

void PaintLevelBar(const LevelProgress& progress, const std::vector<Engine::Color>& ranksColors, Engine::Image* fill,
                   Engine::Image* back) {
    if (fill) fill->fillAmount = progress.fill;
    if (ranksColors.empty()) return;
    // Ranks count from 1 and colours from 0. With 5 colours rank 1 takes index 0 and rank 9 takes
    // index 4; a rank of 0 also takes index 0.
    Engine::Color color = ranksColors[std::clamp<int32_t>(progress.rank - 1, 0, static_cast<int32_t>(ranksColors.size()) - 1)];
    if (fill) fill->color = color;
    if (back) back->color = color.WithAlpha(back->color.a);
}

}  // namespace Velorin
