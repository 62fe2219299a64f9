#pragma once
// A projectile of the rocket (layer "Bullet") or of the UFO ("UfoBullet"), pooled. It flies along its
// firing direction at its muzzle speed plus the shooter's velocity at the moment of firing, wobbling
// sideways, and ends on a planet's disc, an asteroid, a meteor-layer object, an opposing bullet, one of
// its additional layers, or past its range. Ending, it shows its effect, stops its trail, hides, and goes
// back to its pool once the trail has faded. A hit on the UFO or the rocket is reported by the target.
//
// Get (clears its events and trail, shows it) → Init → each frame: move, trail time, wobble, range →
// end (collided) → after the trail's time, Return.
#include <functional>
#include <string>
#include <vector>

#include "engine/curve.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/physics/physics_layer.h"
#include "engine/routine.h"
#include "framework/poolable.h"

namespace Engine {
class CircleCollider;
class Collider;
class GameObject;
class SpriteRenderer;
class TrailRenderer;
}  // namespace Engine
namespace Framework {
class Pool;
}

namespace Velorin {

class Bullet : public Framework::Poolable {
public:
    Engine::Event<Engine::Collider*> AsteroidRuined;  // it destroyed the asteroid of this collider
    Engine::Event<Engine::Collider*> MeteorRuined;    // it destroyed the meteor-layer object of this collider

    // --- template ---
    float maxDistance = 80;                   // range from the shooter, world units
    Engine::Vector2 dispersion{0.15f, 0.2f};  // (min, max) sideways jump
    float dispersionStep = 0.04f;             // distance flown between jumps
    float maxTrailTime = 0.25f;               // trail time at full relative speed, seconds
    std::string bodyCollidingEffectName;      // effect shown where it ends
    std::string additionalCollidingLayerName, additionalCollidingLayerName2, additionalCollidingLayerName3;

    // --- found at creation (its own subtree) ---
    Engine::SpriteRenderer* spriteRenderer = nullptr;
    Engine::CircleCollider* circleCollider = nullptr;
    Engine::TrailRenderer* trailRenderer = nullptr;
    Engine::GameObject* childGo = nullptr;  // the first child, if any
    float trailStartTime = 0;
    Engine::Gradient trailStartColor;

    // --- one flight ---
    Engine::Vector3 initDir;
    Engine::Handle<Engine::GameObject> shipTransform;  // the shooter
    std::function<Engine::Vector3()> shipVelocity;
    Engine::Handle<Framework::Pool> effectPool;
    float speed = 0;
    bool collided = false;
    float dd = 0;  // flown since the last jump
    float shipMaxSpeed = 0;
    Engine::Vector3 memShipVelocity;  // the shooter's velocity when it fired

    // Fires it: from startPosition one frame ahead at the shooter's velocity (so it leaves the muzzle of a
    // moving ship), along initDir at speed plus that velocity. Only while it is active.
    void Init(Framework::Pool* effectPool, Engine::GameObject* ship, std::function<Engine::Vector3()> shipVelocity,
              float shipMaxSpeed, Engine::Vector3 startPosition, Engine::Vector3 initDir, float speed);
    bool Collided() const { return collided; }
    // Drops the trail.
    void Clear();
    // Drops the trail and goes back to the pool.
    void Return() override;
    void OnGet() override;

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    bool CollidesWith(Engine::PhysicsLayer layer) const;
    void ShowEffect();
    // Ends the flight: hidden and out of contacts at once, back to the pool when the trail has faded.
    void DelayedReturn();
    Engine::Routine Return_Routine();

    std::vector<Engine::PhysicsLayer> additionalLayers_;
    Engine::Vector3 shipPosition_;  // the shooter's last known place, should it be gone
};

}  // namespace Velorin
