#pragma once
// The run controller: the state of one run, its records and the events that announce what happens in
// it. What is here is what the world's parts use (the run's task, its pool, map, area and camera, the
// events they raise or hear); the flight step, contacts, ultas and restarts are written against it.
//
// Lifecycle (a loadable of the director's "Core" scene):
//   1. creation            finds its parts (pool, map, rocket, camera, rains), hears the pool and the rains
//   2. injection           the base's references, the pools "Effects", "Popups", "Messages", "CoreUI"
//   3. enabled in stage    the equipped skin, the rains from the balance, the rocket dressed, Restart, the
//                          lightning routine, the stored frame-rate calibration
//   4. Restart             a new run: map, camera, shuffle, rocket placed, state Go (flight step, UFO cycle)
//   5. "YouLose" of the rocket's death effect -> Defeat -> the result popup, the run reported -> the popup
//      closed -> RestartWithCurtain (core_between_runs.cpp)
// Every state change stops the flight step, the UFO cycle and the super-reaper routine (the lightning
// routine lives from the enabling on). Contacts come from the skin and the UFO in the physics callbacks
// between frames; a fatal one leaves the death to the next flight step.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "game/data/offer_data.h"
#include "game/popup.h"
#include "game/rich_notified.h"
#include "game/run/run_screen.h"
#include "game/world/meteor_kind.h"

namespace Engine {
class Collider;
class NavAgent;
}  // namespace Engine
namespace Framework {
class Curtain;
class Effect;
class Pool;
class Poolable;
}  // namespace Framework

namespace Velorin {

class ActionCamera;
class Advertiser;
class App;
class Area;
class AsteroidParticle;
class Bullet;
class CannonRange;
class Entity;
class Meteor;
class MeteorRain;
class MineExplosionEffect;
class Mission;
class NavMesh;
class OrderedMessagesAdvanced;
class Particle;
class PlasmaBunch;
class PlasmaParticle;
class Reaper;
class Rocket;
class RocketUlta;
class ShieldEffect;
class ShockWaveEffect;
class SlowMotionEffect;
class SyringeParticle;
class Ufo;
class UfoBadge;
class UltaEffect;
class VictoryPopup;
namespace Data {
struct RocketData;
}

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

    // ===== the run: states, records, restarts =====

    // Counters and the score stop here; every counter event carries it as its limit.
    static constexpr int32_t kMaxCount = 9999;
    // Milliseconds of every vibration pulse.
    static constexpr int32_t vibrationDuration = 20;
    // The default skin, put on when the equipped one is not for sale any more.
    static constexpr int32_t kDefaultSkinId = 21;

    // --- more events (deltas, values and limits of counters; previous and current of charges) ---
    Engine::Event<int32_t, int32_t, int32_t> ScoreChanged, RuinedAsteroidsChanged, CrushedAsteroidsChanged;
    Engine::Event<float> TimeChanged;
    Engine::Event<> CriticalDamage;
    Engine::Event<bool> Drift, Forsage;      // every frame of the flight step
    Engine::Event<> Paralyzed;

    // --- settings ---
    struct IntRange {
        int32_t x = 0, y = 0;  // [x, y)
    };
    float initialSpeed = 3;       // along the heading when a run starts
    float asteroidMaxSize = 1.8f;  // sizes at which asteroid and comet damage is full
    float cometMaxSize = 2;
    IntRange lightningInterval{12, 30};  // whole seconds between two sky lightnings
    // The nine rains (below the mission); none may be missing from a run, a missing one is skipped.
    MeteorRain* lightningRain = nullptr;
    MeteorRain* meteorRain = nullptr;
    MeteorRain* cometRain = nullptr;
    MeteorRain* bulletKitRain = nullptr;
    MeteorRain* shieldKitRain = nullptr;
    MeteorRain* shockWaveKitRain = nullptr;
    MeteorRain* forsageKitRain = nullptr;
    MeteorRain* slowMotionKitRain = nullptr;
    MeteorRain* medKitRain = nullptr;
    Engine::Handle<Engine::GameObject> cameraTarget;  // what the action camera follows
    Engine::Handle<Engine::GameObject> rocketPivot;   // the point the rocket turns about
    Engine::Handle<Engine::NavAgent> ufoAgent;
    Engine::Handle<NavMesh> navMesh;  // moves the UFO; the one below it when not set
    Engine::Handle<Engine::Component> worldUfoHUD;  // a UfoBadge; none: its calls are logged
    Engine::Handle<Engine::GameObject> shieldRotatorGo, cannonRotatorGo;  // turn around the rocket

    // --- parts found at creation or injection ---
    Rocket* rocket = nullptr;  // in its own subtree
    Ufo* ufo = nullptr;        // in its own subtree
    std::vector<MeteorRain*> rains;  // every rain below it
    Engine::Handle<App> app;
    Engine::Handle<Framework::Curtain> curtain;
    Engine::Handle<Framework::Pool> effects, popups, messages;
    Engine::Handle<Engine::GameObject> coreUI;  // its RunScreen; none: the calls are logged
    Engine::Handle<OrderedMessagesAdvanced> globalOma;  // the column tagged "GlobalOma"

    // --- run fields ---
    int32_t missionId = 1;
    Data::OfferData equipedSkinData;  // its prms are the skin's multipliers
    bool forceThrust = false, forceTurnLeft = false, forceTurnRight = false;
    float forceRotateDelta = 0;
    bool finalThrust = false, finalTurnLeft = false, finalTurnRight = false;
    float finalRotateDelta = 0;
    bool forsage = false, finalForsage = false;
    float prevThrustTime = 0;  // run time of the last thrust press
    int32_t paralysationCount = 0, ufoParalysationCount = 0;
    std::string rocketExplosionEffectName = "RocketExplosion";
    bool deserting = false, proximitied = false, ufoExploding = false, godMode = false, killedForVideo = false,
         adsWasShown = false, customizeCameraOffset = false;
    bool plasma_earned_wave_enabled = false;  // read from the remote configuration when a run starts
    std::vector<Engine::Handle<PlasmaBunch>> plasmaBunches;  // the extra bunches on the map
    float ufoInitSpeed = 0;
    // Frame-rate counters: kept for the controller's life, never reset by a run.
    int64_t totalFrames = 0;
    double totalTime = 0;
    int64_t memTotalFrames = 0;
    double memTotalTime = 0;

    // What the flight step keeps from one frame to the next; reset when a run starts.
    struct Flight {
        bool wasFireDamagedAndNotHealedYet = false;
        float maxSpeed = 0;  // the speed cap now
        float maxSpeedVelocity = 0;
        bool exploding = false;  // the death sequence has run
    };
    Flight flight;

    // --- operations ---
    using Notified::Init;  // the director's
    void Init(int32_t id) { missionId = id; }
    int32_t GetMissionId() const { return 1; }
    // A new run at once (onStart has no effect).
    void Restart(bool onStart);
    // The restart between two runs, behind the curtain.
    void RestartWithCurtain();
    void RestartFromPause();
    void Quit(bool skip);
    // No transition enters it; nothing follows.
    void Victory() {}
    bool IsForceThrust() const { return forceThrust; }
    const Data::OfferData& GetEquipedSkinData() const { return equipedSkinData; }
    float GetRocketScreenRelativeSize() const;
    void ToggleGodMode() { godMode = !godMode; }
    void SetCustomizeCameraOffset(bool on) { customizeCameraOffset = on; }
    // The pivot and the camera target to the rocket, along its up axis.
    void UpdatePivotAndCameraTarget();
    // The message into the in-game screen's column, or the global one; it leaves when it goes back.
    void MsgToOma(Framework::Poolable* message);
    void MsgToGlobalOma(Framework::Poolable* message);
    // The development recording mode: no defeat, endless slow motion, explosions around the rocket.
    void StartVideoMode();
    // What the run's calls on the in-game screen reach: "CoreUI"'s RunScreen, else the logged stand-in.
    RunScreen& Screen() const;

    // --- derived values: the balance times the equipped skin's multipliers ---
    float GetRocketAcceleration() const;
    float GetRocketMaxSpeed() const;
    float GetRocketForsageAcceleration() const;
    float GetRocketForsageMaxSpeed() const;
    float GetRocketMaxHealth() const;
    float GetReaperRadius() const;
    float GetShieldTime() const;
    float GetShockWaveRadius() const;
    float GetSlowMotionWasting() const;
    float GetBulletWasting() const;
    float GetAngleAcceleration() const;
    float GetMaxAngleSpeed() const;

    // --- control inputs (the in-game screen) ---
    // Ignored while health is exactly 0; a second press within rocket.doubleClick of run time starts forsage,
    // releasing ends it.
    void ForceThrust(bool thrust);
    void ForceTurnLeft(bool on) { forceTurnLeft = on; }
    void ForceTurnRight(bool on) { forceTurnRight = on; }
    // The stick's rotation for this frame, degrees.
    void ForceRotateDelta(float delta) { forceRotateDelta = delta; }
    // The fixed (physics) step from a measured frame rate: maxDelta at or below minFps, minDelta at or
    // above maxFps, linear between.
    void AdjustFixedDeltaTime(float fps);

    // --- health ---
    // Nothing in god mode; else health falls (clamped to 0..max), HealthChanged, and CriticalDamage when
    // 0 < health / max <= rocket.criticalDamageCoef.
    void DecHealth(float delta);
    void IncHealth(float delta);
    void DecUfoHealth(float delta);
    // When the score has reached the map's maximum, bunchesCount new bunches and a higher maximum.
    void CheckScoreEqualsMaxScore();

    // --- contacts of the rocket's skin ---
    void Rocket_Crashed(Entity* entity, Engine::Vector3 direction);
    void Rocket_CrashedUfo();
    void Rocket_Proximitied(bool inside);
    void Rocket_PlasmaEarned(PlasmaParticle* particle);
    void Rocket_SyringeEarned(SyringeParticle* particle);
    void Rocket_AsteroidCollided(AsteroidParticle* asteroid, Engine::Vector3 direction);
    void Rocket_MeteorCollided(Meteor* meteor, Engine::Vector3 direction);
    void Rocket_CometCollided(Meteor* meteor, Engine::Vector3 direction);
    void Rocket_LightningCollided(Meteor* meteor, Engine::Vector3 direction);
    void Rocket_MineCollided(Meteor* meteor, Engine::Vector3 direction);
    void Rocket_MineExplosionCollided(MineExplosionEffect* explosion, Engine::Vector3 direction);
    void Rocket_UfoBullet(Bullet* bullet);
    void Rocket_MedKitCollided(Meteor* kit, Engine::Vector3 direction);
    void Rocket_ShieldKitCollided(Meteor* kit, Engine::Vector3 direction);
    void Rocket_ShockWaveKitCollided(Meteor* kit, Engine::Vector3 direction);
    void Rocket_BulletKitCollided(Meteor* kit, Engine::Vector3 direction);
    void Rocket_ForsageKitCollided(Meteor* kit, Engine::Vector3 direction);
    void Rocket_SlowMotionKitCollided(Meteor* kit, Engine::Vector3 direction);
    // --- contacts of the UFO and of the rocket's bullets ---
    void Ufo_AsteroidCollided(Particle* asteroid, Engine::Vector3 direction);
    void Ufo_MeteorCollided(Meteor* meteor, Engine::Vector3 direction);
    void Ufo_CometCollided(Meteor* meteor, Engine::Vector3 direction);
    void Ufo_LightningCollided(Meteor* meteor, Engine::Vector3 direction);
    void Ufo_Crashed();
    void Ufo_RocketBullet(Bullet* bullet);
    void Ufo_Shield();
    // The UFO fires a "UfoBullet" in the direction, unless it is paralysed.
    void Ufo_Shoot(Engine::Vector3 direction);
    void Bullet_AsteroidRuined(Engine::Collider* collider);
    void Bullet_MeteorRuined(Engine::Collider* collider);
    // An object taken from the run pool.
    void Pool_Got(Framework::Poolable* poolable);
    // --- between runs (core_between_runs.cpp) ---
    PopupShowing<VictoryPopup> victoryPopup;  // the result popup of the last run
    int64_t wasPaused = 0;                    // wall clock of the last application pause, UTC microseconds
    Engine::Handle<Advertiser> advertiser;    // found at creation
    // The result popup taken and initialized, the run reported to the player with its handlers; its
    // closing restarts behind the curtain.
    void ShowVictoryPopup();
    // The host's notification: paused, or back (then the pause popup after a long absence).
    void OnApplicationPause(bool paused);

    // --- director hooks ---
    void InjectDependencies() override;
    void OnEnabledInStage() override;
    void OnDisabledInStage() override;
    void Player_Equiped(int64_t id);

    // --- of the rest of the run, read by the ultas ---
    // The rocket's shot flash and muzzles (the rocket's), and the equipped skin's scale factor (its sprite's
    // height / 3.8), kept up by the flight step.
    Engine::Handle<Engine::GameObject> gunGo, gunLeftGo, gunRightGo;
    float skinScaleFactor = 1;
    // The in-game UI's pool of short messages and its message column.
    Engine::Handle<Framework::Pool> uiPool;
    Engine::Handle<OrderedMessagesAdvanced> oma;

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
    void Update() override;

private:
    // The state's own actions, after every change.
    void StateActions();
    void SubscribeUfo(Ufo& u);
    void Defeat();
    void Curtain_Opened(bool needShowAds);
    // Uncovers the new run; the lives are refilled once the curtain is down when asked.
    void CloseCurtain(bool refillLifes);
    void LoadAdvertIfNeeded();
    // Without a result popup (a scene without the "Popups" pool) the result stays a moment.
    Engine::Routine AfterResult_Routine();
    // The application's focus as the window reports it, turned into pause and resume.
    void FollowApplicationFocus();
    void StopRunRoutines();
    void LookUpEquipedSkin();
    void InitRains();
    void PlaceRocket();
    const Data::ParamsData& Params() const;
    // An effect from the run pool at a world position, scaled; null (logged by the pool) when there is none.
    Framework::Effect* TakeEffect(std::string_view name, Engine::Vector3 at, float scale = 1);
    // A message from the "Messages" pool; null when there is none.
    Framework::Poolable* TakeMessage(std::string_view name);
    void ReturnMessages(std::string_view name);
    // Whether an object of the family is out of the run pool.
    bool EffectOut(std::string_view name) const;
    void Vibrate(int32_t amplitude) const;
    // An analytics event of the run, with one parameter when key is given.
    void LogEvent(const std::string& name, const std::string& key = {}, const std::string& value = {}) const;
    Engine::Transform* RocketTransform() const;
    float SkinScale() const;
    bool RemoteFlag(const std::string& key) const;

    // --- the flight step ---
    Engine::Routine Flight_Routine();
    void StartFlight();
    void FlightStep();
    void Turn(float dt);
    void RotateAboutPivot(float degrees);
    void ShowDamage();
    void PlayKitRains();
    void MeasureFrameRate();
    void Die();
    void CheckDesertion();
    void CapSpeed(float dt);
    void DestroyUfo();
    void DevelopmentInput();
    Engine::Routine Lightning_Routine();
    Engine::Routine UfoCycle_Routine();
    Engine::Routine VideoMode_Routine();
    Engine::Routine ShakeAttempt_Routine(Engine::Handle<Framework::Poolable> explosion, int kind);

    // --- contacts ---
    // The effect under `on` at local zero; ended runs when it goes back (at once when there is none).
    void HoldEffect(std::string_view name, Engine::Transform& on, void (Core::*ended)());
    void Unparalyse();
    void KitCollided(const char* event, MeteorKind kind);
    void UfoParalyse();
    void UfoUnparalyse();
    void ShowUfoDamage(const Data::RocketData& r);
    UfoBadge* WorldUfoHUD() const;
    // k of an object's size against the size of full damage, clamped to 0..1.
    static float SizeCoef(float size, float maxSize);
    void AddCounter(int32_t RocketTask::*counter, Engine::Event<int32_t, int32_t, int32_t>& changed);

    Engine::RoutineHandle flight_, ufoCycle_, lightning_, video_, afterResult_;
    bool applicationFocused_ = true;
    int32_t clicks_ = 0;
    double lastClick_ = -1;
    Engine::EventToken equipedToken_ = 0;
    Engine::Handle<Player> equipedFrom_;
    mutable LoggedRunScreen loggedScreen_;
};

}  // namespace Velorin
