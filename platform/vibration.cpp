/*
 * Looks up the vibration service registered on a world, and provides the motorless variant, which
 * counts each requested pulse and logs a line naming the amplitude only when it isn't the default.
 */
#include "platform/vibration.h"

#include "engine/log.h"
#include "engine/world.h"

namespace Platform {

Vibration* Vibration::Of(const Engine::World& world) { return world.Service<Vibration>(); }

std::string VibrationLine(int milliseconds, int amplitude) {
    std::string line = "[Vibration] " + std::to_string(milliseconds) + " ms";
    if (amplitude != Vibration::kDefaultAmplitude) line += ", amplitude " + std::to_string(amplitude);
    return line;
}

void LoggedVibration::Vibrate(int milliseconds, int amplitude) {
    ++pulses_;
    Engine::Log::Info(VibrationLine(milliseconds, amplitude));
}

}  // namespace Platform
