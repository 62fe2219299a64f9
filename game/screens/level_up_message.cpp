/*
 * Stores a level and a rank and shows them as a number and a badge, skipping whichever part has no
 * image, sprites or label.
 */
#include "game/screens/level_up_message.h"

#include <algorithm>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Velorin {

void LevelUpMessage::Init(int32_t newLevel, int32_t newRank) {
    level = newLevel;
    rank = newRank;
    if (rankImage && !ranksSprites.empty()) {
        const int32_t count = static_cast<int32_t>(ranksSprites.size());
        // With 3 badges rank 1 takes index 0 and rank 7 takes index 2. The check for an empty list
        // keeps the upper bound from falling below 0, which clamp does not allow.
        rankImage->sprite = ranksSprites[std::clamp(rank - 1, 0, count - 1)];
    }
    if (levelLabel) levelLabel->SetText(std::to_string(level));
}

}  // namespace Velorin
