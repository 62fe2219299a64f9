/*
 * Passes a pulse to the platform's vibration service if the profile allows it.
 */
#include "game/vibrate.h"

#include "game/data/player_profile.h"
#include "platform/vibration.h"

namespace Velorin {

void Vibrate(const Engine::World& world, const PlayerProfile* profile, int amplitude, int milliseconds) {
    if (!profile || !profile->vibrationOn) return;
    // The service takes the duration first, the reverse of this function's order.
    if (Platform::Vibration* vibration = Platform::Vibration::Of(world)) vibration->Vibrate(milliseconds, amplitude);
}

}  // namespace Velorin
