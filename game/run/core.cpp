#include "game/run/core.h"

#include "engine/log.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "game/world/area.h"
#include "game/world/mission.h"

namespace Velorin {

void Core::Awake() {
    if (!pool) pool = gameObject().GetComponentInChildren<Framework::Pool>(true);
    if (!mission) mission = gameObject().GetComponentInChildren<Mission>(true);
    AwakeUltas();
}

void Core::SetState(State value) {
    state = value;
    Engine::Log::Info("Core.State: " + std::string(ToString(value)));
    if (Area* area = GetArea()) area->ForceContains();
    StateChanged.Invoke(value);
}

Engine::Vector3 Core::GetRocketVelocity() const { return rocketTask ? rocketTask->velocity : Engine::Vector3(); }

Area* Core::GetArea() const { return mission ? mission->GetArea() : nullptr; }

bool Core::IsDirectorPaused() const {
    const Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    return d && d->InPause();
}

std::string_view Core::ToString(State value) {
    switch (value) {
        case State::Undefined: return "Undefined";
        case State::Go: return "Go";
        case State::Defeat: return "Defeat";
        case State::Victory: return "Victory";
    }
    return "Undefined";
}

}  // namespace Velorin
