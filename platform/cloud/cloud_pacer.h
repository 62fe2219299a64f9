#pragma once
// A headless game runs its frames as fast as it can on a stepped clock, so its waits and time-outs of
// "real" seconds (a filler's five seconds, a script's waits) would pass in a few milliseconds while the
// backend is still at work. While a call of the cloud is under way, each frame here waits for it up to
// the frame's own length of real time: the backend is given at least the real seconds the game counts,
// and a frame with nothing under way costs nothing.
#include "engine/world.h"

namespace Platform {

class CloudClient;

class CloudPacer : public Engine::System {
public:
    // Joins the world's frames; the client must outlive the pacer.
    CloudPacer(Engine::World& world, CloudClient& client);
    void BeginFrame() override;

private:
    Engine::World& world_;
    CloudClient& client_;
};

}  // namespace Platform
