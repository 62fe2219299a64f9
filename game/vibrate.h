#pragma once
// The game's haptic pulse: kVibrationDuration long, and only while the player's profile allows vibration.
namespace Engine {
class World;
}

namespace Velorin {

struct PlayerProfile;

inline constexpr int kVibrationDuration = 20;  // milliseconds

// A pulse of amplitude 1..255 (-1: the device's own), when the profile's vibrationOn is set. Nothing
// without a profile or without the world's vibration service.
void Vibrate(const Engine::World& world, const PlayerProfile* profile, int amplitude = -1,
             int milliseconds = kVibrationDuration);

}  // namespace Velorin
