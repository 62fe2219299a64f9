#pragma once
// What a mission asks of its map layout loader (the NavMesh component implements it): the mission finds
// the loader among its descendants and delegates to it.
#include <cstdint>

#include "game/world/tutorial_steps.h"

namespace Velorin {

class ShuffleLoader {
public:
    virtual ~ShuffleLoader() = default;
    // Lays layout gen (ordinary play) or the layout of a tutorial step (gen >= 100) out on the scene.
    virtual void LoadShuffle(int32_t gen, TutorialSteps step) = 0;
    // Layouts of ordinary play.
    virtual int32_t GetShuffleConfigsCount() const = 0;
};

}  // namespace Velorin
