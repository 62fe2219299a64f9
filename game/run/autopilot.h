#pragma once
// A stand-in player for the run: it flies toward plasma and kits, around bodies, away from meteors and
// the UFO and back from the edge of the play area, drifts along a ring when its forsage runs low, and
// fires the shock wave and slow motion when they are charged and something threatens. It plays only by
// the in-game screen's controls (RunControls), reads only the world and its own seeded random source (so
// a run with it stays the same for a seed, and a replay without it plays the same run), and is the world's
// Framework::Autopilot while it is enabled.
//
// Lifecycle: enable registers it, disable (and destruction) unregisters it and lets go of the controls.
// Engaged, its Update decides and applies the frame's controls before the run's flight step reads them.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/random.h"
#include "framework/autopilot.h"
#include "game/run/run_controls.h"

namespace Velorin {

class Core;
class Meteor;

class Autopilot : public Engine::Component, public Framework::Autopilot {
public:
    static constexpr float kDefaultSkill = 0.7f;

    // 0 (clumsy: slow to react, wide of its aim, sees danger late) … 1 (sharp).
    float skill = kDefaultSkill;
    // The run it flies; the director's "Core" when not set.
    Engine::Handle<Core> core;

    // Its own random source (aim errors), so that it draws nothing from the world's.
    void Seed(uint64_t seed) { random_.Seed(seed); }

    void SetEngaged(bool engaged) override;
    bool IsEngaged() const override { return engaged_; }

    // The controls it last applied (nothing held while disengaged).
    const RunControls& Applied() const { return applied_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Tracked {
        Engine::Handle<Meteor> meteor;
        Engine::Vector2 last;
        Engine::Vector2 velocity;
        bool seen = false;
    };

    Core* TheCore();
    // The controls for this frame of the run.
    RunControls Decide(Core& c);
    // Where it wants to go: a unit direction, the sum of its goal and what it keeps clear of.
    Engine::Vector2 Plan(Core& c, Engine::Vector2 at, Engine::Vector2 velocity);
    Engine::Vector2 Goal(Core& c, Engine::Vector2 at, Engine::Vector2 velocity);
    Engine::Vector2 AvoidBodies(Core& c, Engine::Vector2 at, Engine::Vector2 velocity) const;
    Engine::Vector2 AvoidMeteors(Engine::Vector2 at, Engine::Vector2 velocity, float& nearestThreat) const;
    Engine::Vector2 StayInside(Core& c, Engine::Vector2 at) const;
    void TrackMeteors();
    void Listen(Core& c);
    void Release();

    bool engaged_ = false;
    bool registered_ = false;
    RunControls applied_;
    Engine::Random random_{1};
    Engine::Handle<Core> listened_;
    const void* task_ = nullptr;  // the run its controls belong to
    std::vector<Tracked> meteors_;
    Engine::Vector2 plan_ = Engine::Vector2::Up();
    float aimError_ = 0;  // degrees, drawn at each decision
    int framesToDecide_ = 0;
    float threat_ = Engine::kInfinity;  // seconds until the nearest meteor's pass, at the last decision
    bool urgent_ = false;               // something to keep clear of now, at the last decision
    float targetDistance_ = 0;          // to what it goes for, at the last decision; 0: nothing
    int tapStep_ = 0;                   // of the double press that starts forsage
    float lastBurn_ = -Engine::kInfinity;  // run time of the last one
    float lastPress_ = -Engine::kInfinity; // run time of the last press of the thrust
};

}  // namespace Velorin
