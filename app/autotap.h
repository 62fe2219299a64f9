#pragma once
#include "engine/component.h"

namespace App {
// Stands for the player's tap: presses the curtain's play button once it is shown.
class AutoTap : public Engine::Component {
protected:
    void Update() override;
};
}  // namespace App
