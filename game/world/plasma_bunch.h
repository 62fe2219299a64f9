#pragma once
// A pooled cluster of plasma (or syringe) particles that appears at run time: after a delay its particles
// spread out from the centre to their homes with a noise drift, become collectable once 70 % out, and the
// bunch slowly turns. Emptied, it reports Collected once and goes back to its pool 5 seconds later; with a
// lifetime, it leaves when that is over, the predicate holds and the camera does not see it.
//
// Get → Init(delay, ...) → waiting → moving → emptied (Collected, return after 5 s) or expired unseen
// (return at once, no Collected).
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "framework/poolable.h"

namespace Engine {
class Camera;
class CircleCollider;
class SpriteRenderer;
struct Template;
}  // namespace Engine

namespace Velorin {

class Particle;

class PlasmaBunch : public Framework::Poolable {
public:
    // Motion state of one particle.
    struct ParticleLife {
        Engine::Vector3 initPosition;  // its home offset
        Engine::Vector2 noiseX, noiseY;
        float posCoef = 0;  // 0 at the centre, 1 at home
        float posVelocity = 0;
        Engine::CircleCollider* collider = nullptr;
    };

    // Raised once when the bunch has been emptied; cleared on every get and return.
    Engine::Event<Framework::Poolable*> Collected;

    // --- template data ---
    const Engine::Template* particlePrefab = nullptr;  // layout only
    int32_t count = 20;             // particles; what the bunch adds to the run's maximum score
    float radius = 1;               // the picture is 2 · radius square
    Engine::Vector2 size;           // (min, max) particle sizes, layout only
    float maxTimeOffset = 2;        // range of each particle's random noise offset, seconds
    float speed = 1;                // of the noise walk
    float amplitude = 1;            // of the noise displacement, local units
    Engine::Vector2 angularVelocity;  // (min, max) turning speed, degrees per second
    float posSmoothTime = 0.5f;     // of a particle's move from the centre to its home

    // --- state ---
    std::vector<std::pair<Particle*, ParticleLife>> particlesLifes;  // child particles, in child order
    std::unordered_map<const Particle*, Engine::Vector3> initPositions;
    Engine::CircleCollider* circleCollide2D = nullptr;  // on its own object: placement only
    Engine::SpriteRenderer* spriteRenderer = nullptr;   // on its own object: picture and visibility
    bool initialized = false;
    bool plannedToReturn = false;
    float t = 0;  // seconds since it was taken from the pool
    std::function<bool()> noReaperEffect;
    Engine::Handle<Engine::Camera> actionCamera;
    float sampledAngularVelocity = 0;
    float delay = 0;
    float lifeTime = -1;  // -1 or less: unlimited

    // Stores the arguments and (re)starts the delayed start. Only while the bunch is active.
    void Init(float delay, float lifeTime, std::function<bool()> noReaperEffect, Engine::Camera* actionCamera);
    int32_t Count() const { return count; }
    float Radius() const { return radius; }
    Engine::CircleCollider* CircleCollider() const { return circleCollide2D; }

    void OnGet() override;
    void OnReturn() override;

protected:
    void Awake() override;
    void Update() override;

private:
    void ReinitializeParticles();
    bool SeenByCamera() const;
    Engine::Routine DelayedStart();
    Engine::Routine DelayedReturn();

    Engine::RoutineHandle delayedReturn_;
    Engine::RoutineHandle delayedStart_;
};

}  // namespace Velorin
