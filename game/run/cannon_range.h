#pragma once
// The cannon's target finder: a trigger area on the rocket (same place and heading) that keeps the
// meteors, asteroids and UFO inside it as targets, each with an "Aim" mark from its pool. Each frame a
// target counts as aimed when it lies within a cone about the heading as wide as twice the angle its
// width covers, times aimAngleCoef; Shooting(true) is raised when the first target becomes aimed and
// Shooting(false) when none is left.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/physics/physics_layer.h"

namespace Engine {
class Collider;
}
namespace Framework {
class Pool;
}

namespace Velorin {

class Aim;

class CannonRange : public Engine::Component {
public:
    struct Target {
        Engine::Handle<Engine::Collider> collider;
        Engine::Handle<Aim> aim;  // its mark, or none
        bool aimed = false;
    };

    // Whether some target is aimed.
    Engine::Event<bool> Shooting;

    // --- template data ---
    Engine::Handle<Framework::Pool> pool;  // where the "Aim" marks come from
    std::vector<Engine::PhysicsLayer> layers{Engine::PhysicsLayer::Meteor, Engine::PhysicsLayer::Asteroid,
                                             Engine::PhysicsLayer::Ufo};
    float aimAngleCoef = 1;  // the balance's cannonAimAngleCoef, set by the run

    // --- state ---
    std::unordered_map<uint64_t, Target> targets;  // by the collider's HandleKey
    bool shooting = false;

    // Raises Shooting(false), stops its routines, forgets every target (their marks go back) and
    // disconnects Shooting.
    void Clear();
    // Nothing to do between runs.
    void Restart() {}
    int AimedCount() const;

protected:
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void Forget(Target& target);
    void ForgetAll();
    void SetShooting(bool on);
};

}  // namespace Velorin
