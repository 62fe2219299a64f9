#pragma once
// One object of a meteor rain (a meteor, comet, lightning, mine or kit): pooled, it flies at a swinging
// speed towards the point the rocket will reach (or away from it), turning faster the slower it goes, and
// ends on contact, at the end of its lifetime, when it has missed, or when its rain stops. A finished
// object hides at once and goes back to its pool once its trail has faded.
//
// Get (OnGet: shown, trail cleared) → Init → flying (Update) → finished (DelayedReturn: collided, hidden,
// collider off) → back to the pool after the trail's time.
//
// Template it relies on (found at creation when not set): the picture is the first sprite renderer of its
// subtree, the collider the circle collider on its own object, the trail the first trail renderer and the
// trail particles the first particle system of its subtree; childGo is its first child, timer the first
// Timer of its subtree. Its collider is put on the kind's layer at creation.
#include <memory>
#include <string>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "framework/poolable.h"
#include "game/run/core.h"
#include "game/world/meteor_kind.h"

namespace Engine {
class CircleCollider;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;
}  // namespace Engine

namespace Framework {
class Pool;
}

namespace Velorin {

class ActionCamera;
class Area;
class Timer;

class Meteor : public Framework::Poolable {
public:
    // --- template data ---
    MeteorKind kind = MeteorKind::Meteor;
    float unitDamage = 0;          // damage (or healing) per unit of size
    bool inverted = false;         // flees from the rocket; shields and mine blasts do not stop it
    bool onlyInRange = false;      // ends once farther from the rocket than where it spawned
    float notInRangeMinLifeTime = 5;  // seconds of age before a miss shows its effect
    Engine::Vector2 dispersion;    // (min, max) of the sideways jumps
    float dispersionStep = 0;      // distance flown between jumps; 0: no jumps
    float timeAhead = 0;           // seconds of the rocket's motion the aim point leads it by
    std::string bodyCollidingEffectName;  // shown on a hit or a miss
    std::string lifeTimeEffectName;       // shown when the lifetime ends; empty: bodyCollidingEffectName
    bool colliderBySize = false;   // picture, collider and trail follow the drawn size

    // --- found or recorded at creation ---
    Engine::SpriteRenderer* spriteRenderer = nullptr;
    Engine::CircleCollider* circleCollider = nullptr;
    Engine::TrailRenderer* trailRenderer = nullptr;
    Engine::ParticleSystem* trailPs = nullptr;
    Engine::GameObject* childGo = nullptr;
    Timer* timer = nullptr;
    float trailStarsSize = 0;  // the trail's start width per unit of size
    float initWHCoef = 1;      // the picture's width / height

    // --- flight state ---
    float t = 0;   // age, seconds
    float dd = 0;  // distance flown since the last sideways jump
    Engine::Vector3 curDir;
    float size = 1;
    bool collided = false;
    Engine::Vector2 velocityFork;    // (slowest, fastest)
    Engine::Vector2 angleSpeedFork;  // turning speed at the fastest and at the slowest, degrees per second
    float periodsPerSecond = 0;
    float lifeTime = 0;  // seconds; 0 or less: unlimited
    float origin = 0, amplitude = 0;  // centre and half-width of the speed swing
    float startDistance = 0;
    Engine::Handle<Engine::GameObject> getEffect;  // the accompanying effect while it is out
    std::string getEffectName;
    bool getEffectShowed = false;

    // --- set by Init ---
    Engine::Handle<Framework::Pool> effectPool;
    Engine::Handle<ActionCamera> actionCamera;
    Engine::Handle<Area> area;
    std::shared_ptr<Core::RocketTask> rocketTask;

    // Readies an object just taken and placed: references, forks, drawn size, first direction.
    void Init(ActionCamera* actionCamera, Framework::Pool* effectPool, std::string getEffectName, Area* area,
              std::shared_ptr<Core::RocketTask> rocketTask, float size, Engine::Vector2 velocityFork,
              Engine::Vector2 angleSpeedFork, float periodsPerSecond, float lifeTime);

    // The rocket's position led by its velocity over timeAhead; its own position without a rocket.
    Engine::Vector3 GetTargetPosition() const;
    // Finishes it: hidden and inert now, back to the pool once the trail has faded. Once only.
    void DelayedReturn();
    // Ends its life at its next frame (its rain has stopped), unlimited lifetimes included.
    void SetOld();

    MeteorKind Kind() const { return kind; }
    bool Collided() const { return collided; }
    float GetSize() const { return size; }
    float GetDamage() const { return size * unitDamage; }

    void OnGet() override;
    void OnReturn() override;

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    // The effect of that name from the effects pool at the object, told the kind when it is a KitEffect.
    Engine::GameObject* ShowEffect(const std::string& name);
    // The first effect name set, shown when the object is on screen.
    void ShowEffectIfVisible(const std::string& name);
    bool IsVisible() const;
    Engine::Transform* Rocket() const;
    void ShowGetEffect();
    void ReleaseGetEffect();
    float TrailTime() const;
    Engine::Routine ReturnAfterTrail(float seconds);

    float trailPsSizeMin_ = 0, trailPsSizeMax_ = 0;  // the trail particles' start size per unit of size
    bool old_ = false;
};

}  // namespace Velorin
