#pragma once
// The run controller: the state of one run, its records and the events that announce what happens in
// it. What is here is what the world's parts use (the run's task, its pool, map, area and camera, the
// events they raise or hear); the flight step, contacts, ultas and restarts are written against it.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "game/rich_notified.h"

namespace Framework {
class Pool;
class Poolable;
}  // namespace Framework

namespace Velorin {

class ActionCamera;
class Area;
class Meteor;
class Mission;
class Ufo;

class Core : public RichNotified {
public:
    enum class State : int32_t { Undefined = 0, Go = 1, Defeat = 2, Victory = 3 };

    // One run of the rocket; made when a run starts, shared with whatever follows the rocket.
    struct RocketTask {
        Engine::Handle<Engine::GameObject> rocket;
        Engine::Vector3 velocity;   // world; z stays 0 in play
        Engine::Vector3 direction;  // the heading the stick asks for
        float angleSpeed = 0;       // current turn rate, degrees per second
        float health = 0;
        int32_t annihilatedAsteroids = 0;
        int32_t crushedAsteroids = 0;
        int32_t score = 0;
        float time = 0;
        int32_t bunchGenIndex = 0;
        float shieldUlta = 0;
        float shockWaveUlta = 0;
        float forsageUlta = 0;
        float bulletUlta = 0;
        float slowMotionUlta = 0;
        float plasmaUlta = 0;

        // The rocket's transform; null once the rocket is gone.
        Engine::Transform* transform() const {
            Engine::GameObject* go = rocket.Get();
            return go ? &go->transform() : nullptr;
        }
    };

    // The UFO of one appearance.
    struct UfoTask {
        float health = 0;
    };

    // --- events ---
    Engine::Event<State> StateChanged;               // every change, before the state's own actions
    Engine::Event<RocketTask&> Sync;                 // a new run's task has been made
    Engine::Event<Meteor*> MeteorGot;                // a rain produced an object
    Engine::Event<Framework::Poolable*> MeteorReturned;  // a rain's object went back to its pool
    Engine::Event<Framework::Poolable*> PlasmaBunchGot, PlasmaBunchReturned;
    Engine::Event<Framework::Poolable*> SyringeBunchGot, SyringeBunchReturned;
    Engine::Event<Ufo*> UfoAppeared, UfoDisappeared;
    Engine::Event<float, float, float> HealthChanged, UfoHealthChanged;  // previous, current, maximum

    // --- run fields ---
    State state = State::Undefined;
    std::shared_ptr<RocketTask> rocketTask;  // none outside a run
    std::shared_ptr<UfoTask> ufoTask;        // none while no UFO is out
    int32_t maxScore = 0;

    // --- the run's parts, in its own subtree; found at creation when not set ---
    Framework::Pool* pool = nullptr;
    Mission* mission = nullptr;
    ActionCamera* actionCamera = nullptr;  // set by the assembly

    State GetState() const { return state; }
    // Sets the state, logs "Core.State: {name}", has the area check containment again and raises
    // StateChanged.
    void SetState(State value);

    // The run's task, or null when no run is under way.
    const std::shared_ptr<RocketTask>& GetRocketTask() const { return rocketTask; }
    // The task's velocity; zero without a run.
    Engine::Vector3 GetRocketVelocity() const;

    Framework::Pool* GetPool() const { return pool; }
    Mission* GetMission() const { return mission; }
    // The mission's play area, or null.
    Area* GetArea() const;
    ActionCamera* GetActionCamera() const { return actionCamera; }
    // Whether the director holds a pause request (false without a director).
    bool IsDirectorPaused() const;

    static std::string_view ToString(State value);

protected:
    void Awake() override;
};

}  // namespace Velorin
