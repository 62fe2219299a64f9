#pragma once
// The UFO: it stands where the navigation's agent takes it (NavMesh moves it), shoots at where the rocket
// will be while the rocket is within range, and reports what touches it through events; the run applies
// every rule (health, damage, the appearance cycle).
//
// While its object is active, each frame: d = distance to the rocket; beyond UfoShootData.distance the
// shooting routine stops (a pending shot with it), within it the routine starts (shooting at once); the
// agent brakes harder (stopingAcceleration) while d is below its stopping distance. Deactivated, it
// neither shoots nor collides.
#include <memory>
#include <vector>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "game/rich_notified.h"

namespace Engine {
class Collider;
class NavAgent;
class ParticleSystem;
class SpriteRenderer;
struct Sprite;
}  // namespace Engine
namespace Framework {
class HUDFlagpole;
}

namespace Velorin {

class Bullet;
class Core;
class Particle;
class Meteor;
class UfoPictureHolder;

class Ufo : public RichNotified {
public:
    // --- events; directions are unit vectors from what touched it towards the UFO ---
    Engine::Event<Engine::Vector3> Shoot;  // fire in this unit direction
    Engine::Event<> Crashed;               // the rocket rammed it
    Engine::Event<Particle*, Engine::Vector3> AsteroidCollided;
    Engine::Event<Meteor*, Engine::Vector3> MeteorCollided, CometCollided, LightningCollided;
    Engine::Event<Bullet*> RocketBullet;
    Engine::Event<> Shield;  // the rocket's shield touched it

    // --- template (its own subtree) ---
    Engine::ParticleSystem* smokePs = nullptr;
    Engine::ParticleSystem* sparclesPs = nullptr;
    Engine::ParticleSystem* trailPs = nullptr;
    Engine::SpriteRenderer* spriteRenderer = nullptr;  // the first one below it when not set
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;  // pictures it may wear
    float health = 100;  // full health; the current value is the run's

    // --- scene ---
    Engine::Handle<Engine::NavAgent> ufoAgent;
    Engine::Handle<Core> core;  // the director's "Core", at injection
    // The badge that follows it (a UfoPictureHolder); the world's first one at creation when not set.
    Engine::Handle<Engine::Component> worldUfoHUD;

    // --- from the balance at Restart; seconds ---
    float vangaTimeMin = 0, vangaTimeMax = 0;        // how far ahead it aims
    float shootIntervalMin = 1, shootIntervalMax = 2;  // pause between shots

    float Health() const { return health; }
    Framework::HUDFlagpole* HudFlagpole() const { return hudFlagpole_; }
    UfoPictureHolder* WorldUfoHUD() const;
    bool IsShooting() const { return shooting_.IsRunning(); }

    // The base's references, then the director's "Core".
    void InjectDependencies() override;
    // Stops shooting; takes the shooting pattern, speed and stopping distance from the balance (a pattern
    // that is not two numbers "min,max" with '.' decimals is logged and the previous one kept); puts on a
    // picture drawn from sprites and gives it to the badge.
    void Restart();
    // The appearance trail from its start.
    void PlayTrail();
    // Starts the emitter, or stops its emission and lets its particles fade.
    void ShowSmoke(bool on);
    void ShowSparcles(bool on);

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Routine Shoot_Routine();

    Framework::HUDFlagpole* hudFlagpole_ = nullptr;  // in its own subtree
    Engine::RoutineHandle shooting_;
};

}  // namespace Velorin
