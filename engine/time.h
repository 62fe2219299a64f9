#pragma once
// Frame time. Nothing in the engine reads the wall clock except through a Clock.
#include <cstdint>
#include <memory>

namespace Engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never decreases.
    virtual double Now() const = 0;
};

// The machine's monotonic clock.
class SystemClock : public Clock {
public:
    double Now() const override;
};

// A clock that only moves when told to: headless runs and tests.
class SteppedClock : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

struct Time {
    float deltaTime = 0;           // scaled seconds of this frame
    float unscaledDeltaTime = 0;   // seconds of this frame
    float timeScale = 1;           // 0 pauses game time
    float fixedDeltaTime = 0.02f;  // game seconds per fixed step
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are cut to this, so a hitch cannot explode physics
    double time = 0;               // scaled seconds since the first frame
    double unscaledTime = 0;       // seconds since the first frame
    double fixedTime = 0;          // scaled seconds simulated by fixed steps
    double realtimeSinceStartup = 0;  // clock seconds since the world was created
    int64_t frameCount = 0;        // frames completed
    bool inFixedStep = false;
};

}  // namespace Engine
