#pragma once
// The rocket's body: a pooled, interchangeable object with the picture, the trigger that meets the world
// and the events that tell the run controller what it touched. The rocket (Rocket) puts one on and
// connects its events; while Killed every contact is ignored.
//
// Template it relies on (found at creation): the picture is the sprite renderer on its own object, the
// trigger the circle collider on its own object (put on the layer "Rocket"), the trail anchor its child
// named "TrailAnchor".
//
// A trigger entry is told by the other collider's layer, tested in the order "Body", "Proximity",
// "Plasma", "Syringe", "Asteroid", "Meteor", "Kit", "MineExplosion", "UfoBullet", "Ufo"; leaving a
// "Proximity" ring raises Proximitied(false). Directions are unit vectors from the other collider's
// position to the skin's.
#include "engine/event.h"
#include "engine/math.h"
#include "framework/poolable.h"

namespace Engine {
class CircleCollider;
class Collider;
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Velorin {

class AsteroidParticle;
class Bullet;
class Entity;
class Meteor;
class MineExplosionEffect;
class PlasmaParticle;
class SyringeParticle;

class Skin : public Framework::Poolable {
public:
    // The height of a skin whose effects keep their own size.
    static constexpr float kUnitHeight = 3.8f;

    Engine::Event<Entity*, Engine::Vector3> Crashed;  // a planet's disc; raised only while someone listens
    Engine::Event<PlasmaParticle*> PlasmaEarned;
    Engine::Event<SyringeParticle*> SyringeEarned;
    Engine::Event<AsteroidParticle*, Engine::Vector3> AsteroidCollided;
    Engine::Event<> CrashedUfo;  // also sets CollidedWithUfo
    Engine::Event<bool> Proximitied;
    Engine::Event<Meteor*, Engine::Vector3> MeteorCollided, CometCollided, LightningCollided;
    Engine::Event<Meteor*, Engine::Vector3> MedKitCollided, ShieldKitCollided, ShockWaveKitCollided, BulletKitCollided,
        SlowMotionKitCollided, ForsageKitCollided;
    Engine::Event<Meteor*, Engine::Vector3> MineCollided;
    Engine::Event<MineExplosionEffect*, Engine::Vector3> MineExplosionCollided;
    Engine::Event<Bullet*> UfoBullet;

    bool killed = false;           // every contact is ignored
    bool collidedWithUfo = false;  // the rocket rammed the UFO this run

    Engine::SpriteRenderer* SpriteRenderer() const { return spriteRenderer_; }
    Engine::CircleCollider* Trigger() const { return trigger_; }
    // The child "TrailAnchor", or the skin itself when it has none.
    Engine::Transform& TrailAnchor() const;
    bool Killed() const { return killed; }
    bool CollidedWithUfo() const { return collidedWithUfo; }

    // The picture's height over kUnitHeight: what every effect on the rocket is scaled by.
    float GetScaleFactor() const;
    // Drops the owner's subscriptions to every contact event.
    void UnsubscribeOwner(const void* owner);

    // Given back: every subscriber goes.
    void OnReturn() override;
    // A contact handed on by another trigger (the reaper's completed pull), as if it had touched the skin.
    void Deliver(Engine::Collider& other) { OnTriggerEnter(other); }

protected:
    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    template <class F>
    void ForEachEvent(F&& f) {
        f(Crashed), f(PlasmaEarned), f(SyringeEarned), f(AsteroidCollided), f(CrashedUfo), f(Proximitied);
        for (auto* e : {&MeteorCollided, &CometCollided, &LightningCollided, &MedKitCollided, &ShieldKitCollided,
                        &ShockWaveKitCollided, &BulletKitCollided, &SlowMotionKitCollided, &ForsageKitCollided,
                        &MineCollided})
            f(*e);
        f(MineExplosionCollided), f(UfoBullet);
    }
    void Enter(Engine::Collider& other, Engine::Vector3 direction);
    void EnterMeteor(Meteor& meteor, Engine::Vector3 direction);

    Engine::SpriteRenderer* spriteRenderer_ = nullptr;
    Engine::CircleCollider* trigger_ = nullptr;
    Engine::Transform* trailAnchor_ = nullptr;
};

}  // namespace Velorin
