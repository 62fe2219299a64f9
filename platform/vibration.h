#pragma once
// Haptic pulses. A phone has a motor; the desktop has none, so its pulse is a log line.
#include <string>

namespace Engine {
class World;
}

namespace Platform {

class Vibration {
public:
    // The one the application registered on the world, or null.
    static Vibration* Of(const Engine::World& world);

    virtual ~Vibration() = default;
    // One pulse of that many milliseconds; amplitude 1..255, or kDefaultAmplitude for the device's own.
    virtual void Vibrate(int milliseconds, int amplitude = kDefaultAmplitude) = 0;

    static constexpr int kDefaultAmplitude = -1;
};

// The desktop's: logs "[Vibration] 20 ms" (", amplitude 50" when one is given) and moves nothing.
class LoggedVibration : public Vibration {
public:
    void Vibrate(int milliseconds, int amplitude = kDefaultAmplitude) override;
    int pulses() const { return pulses_; }

private:
    int pulses_ = 0;
};

// "[Vibration] 20 ms" or "[Vibration] 30 ms, amplitude 50".
std::string VibrationLine(int milliseconds, int amplitude);

}  // namespace Platform
