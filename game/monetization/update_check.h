#pragma once
// The in-app update: asks the store app whether a newer build is out and, when one is, takes it (the
// store's own dialog asks the player), logs the download and installs it once downloaded. The in-game UI
// starts it half a second after its screen is enabled (CheckForUpdateSoon; not in the editor). Lives on
// the "System" scene's object "StorePrompts".
#include "engine/component.h"
#include "engine/routine.h"

namespace Velorin {

class UpdateCheck : public Engine::Component {
public:
    static constexpr float kDelay = 0.5f;  // real seconds

    void CheckForUpdate();
    // CheckForUpdate after kDelay; nothing in the editor.
    void CheckForUpdateSoon();

private:
    Engine::Routine Delayed_Routine();
    Engine::RoutineHandle delayed_;
};

}  // namespace Velorin
