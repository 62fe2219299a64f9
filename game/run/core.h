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
#include "engine/routine.h"
#include "game/data/offer_data.h"
#include "game/rich_notified.h"
#include "game/world/meteor_kind.h"

namespace Engine {
class Collider;
}
namespace Framework {
class Pool;
class Poolable;
}  // namespace Framework

namespace Velorin {

class ActionCamera;
class Area;
class CannonRange;
class Meteor;
class Mission;
class OrderedMessagesAdvanced;
class Reaper;
class RocketUlta;
class ShieldEffect;
class ShockWaveEffect;
class SlowMotionEffect;
class Ufo;
class UltaEffect;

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

    // --- of the rest of the run, read by the ultas ---
    // Events, fields and values of the run at large that the ultas use. Bodies in core_ultas.cpp.
    Engine::Event<int32_t, int32_t, int32_t> RuinedAsteroidsChanged;  // delta 1, count, limit 9999
    int32_t paralysationCount = 0;  // lightning strikes still paralysing the rocket
    bool killedForVideo = false;    // video mode: slow motion does not drain
    Data::OfferData equipedSkinData;  // its prms are the skin's multipliers (none: all 1)
    // The rocket's shot flash and muzzles, and the equipped skin's scale factor (its sprite's height / 3.8).
    Engine::Handle<Engine::GameObject> gunGo, gunLeftGo, gunRightGo;
    float skinScaleFactor = 1;
    // Decorations that turn about the rocket while the shield or the cannon is on.
    Engine::Handle<Engine::GameObject> shieldRotatorGo, cannonRotatorGo;
    // The director's "Messages" pool, and the in-game UI's pool of short messages and its message column.
    Engine::Handle<Framework::Pool> messages, uiPool;
    Engine::Handle<OrderedMessagesAdvanced> oma;

    float GetRocketMaxSpeed() const;
    float GetReaperRadius() const;
    float GetShieldTime() const;
    float GetShockWaveRadius() const;
    float GetSlowMotionWasting() const;
    float GetBulletWasting() const;
    // Adds a message to the in-game column until it goes back to its pool.
    void MsgToOma(Framework::Poolable* message);
    // A bullet destroyed an asteroid (it counts as annihilated) or a meteor-layer object (nothing).
    void Bullet_AsteroidRuined(Engine::Collider* collider);
    void Bullet_MeteorRuined(Engine::Collider* collider) {}

    // --- ultas ---
    // The six charges of the run's task, each 0…1. Every setter clamps (values within 1e-5 of an end snap
    // to it, so that sums of steps like 5 × 0.2 fill exactly) and then announces previous and new value.
    // Bodies in core_ultas.cpp.
    Engine::Event<float, float, bool> ShieldUltaChanged, ShockWaveUltaChanged, ForsageUltaChanged;  // + from a kit
    Engine::Event<float, float> BulletUltaChanged, SlowMotionUltaChanged;
    Engine::Event<float> ReaperUltaChanged;  // plasmaUlta / kSuperReaperCharge, clamped to 0…1

    static constexpr float kSuperReaperCharge = 0.9f;   // the super reaper works from this reaper charge on
    static constexpr float kSuperReaperPeriod = 0.2f;   // seconds between its blasts

    // The ultas' parts in the run's subtree, found at creation when not set.
    RocketUlta* rocketUlta = nullptr;
    Reaper* reaper = nullptr;
    CannonRange* cannonRange = nullptr;

    // The running abilities' effects (none while idle) and the not-charged messages on show.
    Engine::Handle<ShieldEffect> shieldEffect;
    Engine::Handle<ShockWaveEffect> shockWaveEffect;
    Engine::Handle<UltaEffect> ultaBulletEffect;
    Engine::Handle<SlowMotionEffect> ultaSlowMotionEffect;
    Engine::Handle<Framework::Poolable> shockWaveNotChargedMessage, slowMotionNotChargedMessage;
    float shootingInterval = 0;  // seconds between two shots: 1 / rocket.bulletFreq
    double lastShootTime = -1e9;  // engine time of the last shot

    // Charge setters; all need a run (a task).
    void SetElectroUlta(float value, bool kit);
    void SetFireUlta(float value, bool kit);
    void SetForsageUlta(float value, bool kit);
    void SetBulletUlta(float value);
    void SetSlowMotionUlta(float value);
    void SetReaperUlta(float value);

    // The shield, when charged (its charge stays full while it is up); otherwise "ShieldNotCharged".
    void UseElectroUlta();
    // The cannon, when charged; it then fires by itself at what it aims at. Otherwise "BulletNotCharged".
    void UseBulletUlta();
    // The shock-wave control (freq: a repeat of a held control). Nothing while paralysed or dead.
    void UseFireUlta(bool freq);
    // The slow-motion control (freq: a repeat of a held control). Nothing while dead.
    void UseSlowMotionUlta(bool freq);
    // A kit's charge rule, after its analytics event: shield, shock-wave, bullet, forsage and slow-motion
    // kits fill their charge unless it is full, its ability runs or the rocket is dead; others do nothing.
    void ApplyKit(MeteorKind kind);

    // Start of a run: the ulta field, cannon range and decorations are put on the rocket, the reaper
    // revived, the field switched on, the cannon range and decorations off.
    void StartUltas();
    // Second frame of a run: forgets what the ulta field saw and connects its charge rules.
    void BindRocketUlta();
    // Each frame of the flight step: the field, the cannon range (place and heading) and the decorations
    // follow the rocket; the cannon's and the shield's looks take the skin's scale.
    void PlaceUltasOnRocket();
    // When the run's controller is enabled and whenever a skin is equipped.
    void ResizeReaper();
    // When the run's controller is enabled: the shooting interval, and the cannon range's Shooting event
    // connected to the shooting routine.
    void BindCannonRange();
    // Each frame of the flight step while the rocket is alive: slow motion drains (and ends when empty),
    // or the charge refills over time while it is off.
    void SlowMotionStep(float dt);
    // Each frame of the flight step, after the reaper charge has drained: the reaper spins and the super
    // reaper works while IsSuperReaper() (and the rocket lives).
    void UpdateSuperReaper();
    void StopSuperReaper();
    // At the rocket's death: the field forgets and goes off, the reaper is killed, the ulta effects go
    // back (ending their abilities), the super reaper stops, the cannon range and decorations go off.
    void StopUltas();

    bool IsSuperReaper() const;
    bool NoSyringeReaperEffect() const;
    // The velocity handed to the rocket's bullets: the rocket's plus the gun's swing from its turning.
    Engine::Vector3 GunVelocity() const;
    bool IsShootingRoutineRunning() const { return shooting_.IsRunning(); }
    bool IsSuperReaperRoutineRunning() const { return superReaper_.IsRunning(); }

private:
    void AwakeUltas();
    bool IsAlive() const;
    bool IsParalysed() const { return paralysationCount > 0; }
    // Clamps and stores a charge, giving the one before; false (refused) without a run or for NaN.
    bool StoreCharge(float RocketTask::*charge, float value, float& previous);
    void RocketUlta_EndCharging(Engine::GameObject* go);
    // An effect from the run pool, riding on the rocket at its origin.
    Engine::GameObject* TakeOnRocket(const char* name);
    void CountAnnihilated();
    // The object gets the effect at its place and counts as annihilated.
    void Annihilate(Engine::GameObject* go, const char* effectName);
    // Every object a blast reports is annihilated so.
    void AnnihilateOnCollided(Engine::Event<Engine::GameObject*>& collided, const char* effectName);
    // A message from the in-game UI's pool (replacing one of that name on show), added to its column.
    Framework::Poolable* ShowUiMessage(const char* name);
    // The shock wave's or slow motion's not-charged message, unless a held control repeats while it shows.
    void ShowNotCharged(const char* name, Engine::Handle<Framework::Poolable> Core::*shown, bool freq,
                        const char* fail);
    // A message from the "Messages" pool.
    void ShowMessage(const char* name);
    void ToggleSlowMotion(bool on);
    Engine::Routine Shooting_Routine();
    Engine::Routine SuperReaper_Routine();

    Engine::RoutineHandle shooting_, superReaper_;
    // --- end of ultas ---

protected:
    void Awake() override;
};

}  // namespace Velorin
