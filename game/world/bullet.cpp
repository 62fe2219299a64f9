/*
 * Carries a pooled projectile through one flight after another. OnGet undoes what the last flight
 * left behind, Init sets the course, and Update moves the bullet. Both endings, a contact in
 * OnTriggerEnter and the range test in Update, go through DelayedReturn, which sets collided; that
 * flag stops movement and further contacts until the next OnGet.
 */
#include "game/world/bullet.h"

#include <utility>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/world.h"
#include "framework/pool.h"

namespace Velorin {

using Engine::PhysicsLayer;

void Bullet::Awake() {
    spriteRenderer = gameObject().GetComponentInChildren<Engine::SpriteRenderer>(true);
    circleCollider = gameObject().GetComponentInChildren<Engine::CircleCollider>(true);
    trailRenderer = gameObject().GetComponentInChildren<Engine::TrailRenderer>(true);
    if (trailRenderer) {
        // Update rewrites the trail's time during flight, so the template's value is kept here for
        // OnGet to restore.
        trailStartTime = trailRenderer->time;
        trailStartColor = trailRenderer->colorGradient;
    }
    Engine::Transform* first = transform().GetChild(0);
    childGo = first ? &first->gameObject() : nullptr;
    for (const std::string* name :
         {&additionalCollidingLayerName, &additionalCollidingLayerName2, &additionalCollidingLayerName3}) {
        // An unused name is skipped silently; an unknown one is logged and adds no layer.
        if (name->empty()) continue;
        if (auto layer = Engine::LayerFromName(*name)) additionalLayers_.push_back(*layer);
        else Engine::Log::Error("[Bullet \"" + gameObject().name() + "\"] No physics layer " + Engine::Quoted(*name));
    }
}

void Bullet::OnGet() {
    // Listeners of the previous flight are dropped here, so new ones must subscribe after the
    // bullet is taken from the pool.
    AsteroidRuined.Clear();
    MeteorRuined.Clear();
    if (trailRenderer) {
        Clear();
        // Emission stays off until the first Update, so the move to the muzzle in Init draws no
        // streak.
        trailRenderer->emitting = false;
        trailRenderer->time = trailStartTime;
        trailRenderer->colorGradient = trailStartColor;
    }
    collided = false;
    if (circleCollider) circleCollider->SetEnabled(true);
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    if (childGo) childGo->SetActive(true);
    Poolable::OnGet();
}

void Bullet::Init(Framework::Pool* pool, Engine::GameObject* ship, std::function<Engine::Vector3()> velocity,
                  float maxSpeed, Engine::Vector3 startPosition, Engine::Vector3 direction, float muzzleSpeed) {
    effectPool = pool;
    shipTransform = ship;
    shipVelocity = std::move(velocity);
    shipMaxSpeed = maxSpeed;
    initDir = direction;
    speed = muzzleSpeed;
    // Sampled once: later turns of the shooter don't bend the flight. With velocity (10, 0, 0) and
    // a frame of 0.02 s, the bullet starts 0.2 further along x.
    memShipVelocity = shipVelocity ? shipVelocity() : Engine::Vector3();
    transform().SetPosition(startPosition + memShipVelocity * world().time().deltaTime);
    shipPosition_ = ship ? ship->transform().position() : startPosition;
    dd = 0;
}

void Bullet::Update() {
    if (collided) return;
    float dt = world().time().deltaTime;
    if (trailRenderer) trailRenderer->emitting = true;
    // Only the direction of initDir counts, not its length. Speed 30 along x plus a shooter's 5
    // along y gives (30, 5), a path slanted away from initDir.
    Engine::Vector3 v = initDir.Normalized() * speed + memShipVelocity;
    float flown = v.Magnitude() * dt;
    transform().SetPosition(transform().position() + v * dt);
    // The trail keeps about the same length at every speed.
    if (trailRenderer && v.Magnitude() > 0 && speed + shipMaxSpeed > 0)
        trailRenderer->time = maxTrailTime / (v.Magnitude() / (speed + shipMaxSpeed));
    dd += flown;
    // At most one jump a frame, as dd restarts from 0: 0.4 flown with a step of 0.04 gives one
    // jump, not ten.
    if (dispersionStep > 0 && dd > dispersionStep && dispersion != Engine::Vector2()) {
        Engine::Random& random = world().random();
        Engine::Vector2 side = initDir.xy().Normalized().Rotated(90);
        // The second factor picks the side and also shrinks the jump, so a range of 0.15 to 0.2
        // yields anything from -0.2 to 0.2.
        float jump = random.Range(dispersion.x, dispersion.y) * random.Range(-1.0f, 1.0f);
        transform().SetPosition(transform().position() + Engine::Vector3(side * jump));
        dd = 0;
    }
    if (Engine::GameObject* ship = shipTransform.Get()) shipPosition_ = ship->transform().position();
    // Measured from the shooter's latest position, not along the path, so a shooter following its
    // bullet extends the flight.
    if (Engine::Vector3::Distance(transform().position(), shipPosition_) > maxDistance) {
        ShowEffect();
        DelayedReturn();
    }
}

bool Bullet::CollidesWith(PhysicsLayer layer) const {
    if (layer == PhysicsLayer::Body || layer == PhysicsLayer::Asteroid || layer == PhysicsLayer::Meteor) return true;
    // Opposing bullets destroy each other; a bullet never hits its own kind.
    PhysicsLayer own = circleCollider ? circleCollider->layer() : PhysicsLayer::Default;
    if ((layer == PhysicsLayer::Bullet && own == PhysicsLayer::UfoBullet) ||
        (layer == PhysicsLayer::UfoBullet && own == PhysicsLayer::Bullet))
        return true;
    for (PhysicsLayer extra : additionalLayers_)
        if (layer == extra) return true;
    return false;
}

void Bullet::OnTriggerEnter(Engine::Collider& other) {
    // Without the collided test, a second contact in the same flight would show another effect and
    // start another return.
    if (collided || !CollidesWith(other.layer())) return;
    ShowEffect();
    // Listeners run before DelayedReturn, so the bullet doesn't yet count as collided for them.
    if (other.layer() == PhysicsLayer::Asteroid) AsteroidRuined.Invoke(&other);
    else if (other.layer() == PhysicsLayer::Meteor) MeteorRuined.Invoke(&other);
    DelayedReturn();
}

void Bullet::ShowEffect() {
    if (bodyCollidingEffectName.empty()) return;
    Framework::Pool* pool = effectPool.Get();
    if (!pool) return;
    if (Engine::GameObject* effect = pool->Get(bodyCollidingEffectName))
        effect->transform().SetPosition(transform().position());
}

void Bullet::DelayedReturn() {
    collided = true;
    if (trailRenderer) trailRenderer->emitting = false;
    if (circleCollider) circleCollider->SetEnabled(false);
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    StartRoutine(Return_Routine());
}

// The wait uses the time Update last set: with maxTrailTime 0.25, a bullet at half of speed +
// shipMaxSpeed waits 0.5 s.
Engine::Routine Bullet::Return_Routine() {
    // The trail fades first.
    co_await Engine::Seconds{trailRenderer ? trailRenderer->time : 0.0};
    Return();
}

void Bullet::Clear() {
    if (trailRenderer) trailRenderer->Clear();
}

void Bullet::Return() {
    Clear();
    Poolable::Return();
}

}  // namespace Velorin
