#pragma once
// The ulta field: a trigger area that follows the rocket. An asteroid or meteor that enters it raises
// StartCharging, one that leaves it (has passed by) raises EndCharging, each at most once a minDelta per
// object and kind of event. Objects that have hit something (a meteor that is finished, an asteroid that
// hid) count for nothing. The run connects the charge rules to EndCharging.
//
// Trigger entry/exit → Do → at the next routine step (out of the physics callback, while the field is
// still active) the event.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/physics/physics_layer.h"
#include "engine/routine.h"

namespace Engine {
class GameObject;
}

namespace Velorin {

class RocketUlta : public Engine::Component {
public:
    using Times = std::unordered_map<uint64_t, double>;  // collider (HandleKey) → engine time, seconds

    // The object that entered or left.
    Engine::Event<Engine::GameObject*> StartCharging;
    Engine::Event<Engine::GameObject*> EndCharging;

    float minDelta = 1;  // seconds of game time between two accepted events of one object and kind
    Times startTimes, endTimes;
    std::vector<Engine::PhysicsLayer> layers{Engine::PhysicsLayer::Meteor, Engine::PhysicsLayer::Asteroid};

    // Stops the pending events, forgets every object and disconnects both events.
    void Clear();

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void Do(Engine::Collider& other, Times& times, Engine::Event<Engine::GameObject*>& event);
    Engine::Routine RaiseLater(Engine::Event<Engine::GameObject*>& event, Engine::Handle<Engine::GameObject> go);
};

}  // namespace Velorin
