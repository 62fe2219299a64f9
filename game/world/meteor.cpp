/*
 * Steers one pooled object from spawn to return. Awake records the template's sizes, Init scales
 * from them and resets the clocks, and Update then turns, moves and ages the object. A hit, old
 * age or a miss ends in DelayedReturn, which sets collided; Update and OnTriggerEnter do nothing
 * from then until OnGet clears it. OnGet does not reset age or direction, so each use needs OnGet,
 * placement and Init in that order.
 */
#include "game/world/meteor.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/world.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/world/action_camera.h"
#include "game/world/area.h"
#include "game/world/kit_effect.h"
#include "game/world/timer.h"

namespace Velorin {

using Engine::Vector2;
using Engine::Vector3;

void Meteor::Awake() {
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (!circleCollider) circleCollider = GetComponent<Engine::CircleCollider>();
    if (!trailRenderer) trailRenderer = gameObject().GetComponentInChildren<Engine::TrailRenderer>(true);
    if (!trailPs) trailPs = gameObject().GetComponentInChildren<Engine::ParticleSystem>(true);
    if (!childGo && transform().childCount() > 0) childGo = &transform().GetChild(0)->gameObject();
    if (!timer) timer = gameObject().GetComponentInChildren<Timer>(true);
    if (circleCollider) circleCollider->SetLayer(LayerOf(kind));
    // Init overwrites this width, so the template's value is kept here; scaling the live width
    // would compound from one use to the next.
    if (trailRenderer) trailStarsSize = trailRenderer->startWidth;
    if (spriteRenderer) {
        Vector2 s = spriteRenderer->DrawnSize();
        initWHCoef = s.y > 0 ? s.x / s.y : 1;
    }
    if (trailPs) {
        trailPsSizeMin_ = trailPs->startSize.min;
        trailPsSizeMax_ = trailPs->startSize.max;
    }
}

void Meteor::Init(ActionCamera* camera, Framework::Pool* effects, std::string effectName, Area* playArea,
                  std::shared_ptr<Core::RocketTask> task, float drawnSize, Vector2 velocities, Vector2 angleSpeeds,
                  float periods, float life) {
    actionCamera = camera;
    effectPool = effects;
    getEffectName = std::move(effectName);
    area = playArea;
    rocketTask = std::move(task);
    size = drawnSize;
    velocityFork = velocities;
    angleSpeedFork = angleSpeeds;
    periodsPerSecond = periods;
    lifeTime = life;
    // Needs rocketTask set above and the object already at its spawn point; without a rocket the
    // target is the object's own position and the direction is zero.
    curDir = GetTargetPosition() - transform().position();
    curDir.z = 0;

    // A fork of (2, 6) gives amplitude 2 and origin 4, so the sine in Update swings the speed
    // between 2 and 6.
    amplitude = (velocityFork.y - velocityFork.x) / 2;
    origin = velocityFork.x + amplitude;

    if (colliderBySize) {
        if (spriteRenderer) spriteRenderer->size = {initWHCoef * size, size};
        if (circleCollider) circleCollider->SetRadius(size / 2);
        if (trailRenderer) trailRenderer->startWidth = trailStarsSize * size;
        if (trailPs) trailPs->startSize = Engine::MinMax(trailPsSizeMin_ * size, trailPsSizeMax_ * size);
    }
    if (inverted) curDir = -curDir;

    Engine::Transform* rocket = Rocket();
    startDistance = rocket ? Vector3::Distance(transform().position(), rocket->position()) : 0;
    t = 0;
    dd = 0;
    getEffectShowed = false;
    if (lifeTime > 0 && timer) timer->Init(lifeTime);
}

Engine::Transform* Meteor::Rocket() const { return rocketTask ? rocketTask->transform() : nullptr; }

Vector3 Meteor::GetTargetPosition() const {
    Engine::Transform* rocket = Rocket();
    if (!rocket) return transform().position();
    return rocket->position() + rocketTask->velocity * timeAhead;
}

void Meteor::Update() {
    if (collided || !rocketTask) return;
    float dt = world().time().deltaTime;
    Engine::Random& random = world().random();

    // At a steady frame time this first holds on the third Update, when t has grown to two frames;
    // an object that finishes sooner never shows the effect.
    if (!getEffectName.empty() && t >= 2 * dt && !getEffectShowed) ShowGetEffect();

    // OnGet leaves the trail off; turning it on here, after placement, keeps the move to the spawn
    // point out of the trail.
    if (trailRenderer) trailRenderer->emitting = true;
    if (trailPs && !trailPs->isEmitting()) trailPs->Play();

    float slowest = velocityFork.x, fastest = velocityFork.y;
    float speed = origin + amplitude * std::sin(periodsPerSecond * t * 2 * Engine::kPi);
    float s = Engine::Mathf::InverseLerp(slowest, fastest, speed);
    // s is 0 at the slowest speed and 1 at the fastest: a fork of (30, 90) turns 90 degrees per
    // second at the slowest, 60 halfway and 30 at the fastest.
    float turn = angleSpeedFork.x + (angleSpeedFork.y - angleSpeedFork.x) * (1 - s);

    Vector2 aim = (GetTargetPosition() - transform().position()).xy();
    if (inverted) aim = -aim;
    Vector2 dir = curDir.xy();
    if (dir.SqrMagnitude() < 1e-12f) {
        dir = aim;  // spawned on its aim point: start along the first aim there is
    } else if (aim.SqrMagnitude() > 1e-12f) {
        // A turn of 60 over 0.02 s allows 1.2 degrees, so an aim 45 degrees off is approached by
        // 1.2 this frame. The floor of 0 keeps the clamp's lower bound from rising above its upper
        // one.
        float maxStep = std::max(0.0f, turn) * dt;  // degrees this frame
        float wanted = Vector2::SignedAngle(dir, aim);
        dir = dir.Rotated(Engine::Mathf::Clamp(wanted, -maxStep, maxStep));
    }
    curDir = Vector3(dir);

    Vector3 position = transform().position() + Vector3(dir.Normalized()) * (speed * dt);
    t += dt;
    dd += std::fabs(speed) * dt;

    if (dispersionStep > 0 && dd > dispersionStep && !(dispersion == Vector2())) {
        // The second draw picks the side and also shrinks the jump: 2 drawn from (1, 3) times -0.5
        // gives 1 unit to the other side, so a jump can be shorter than dispersion.x.
        float jump = random.Range(dispersion.x, dispersion.y) * random.Range(-1.0f, 1.0f);
        position += Vector3(dir.Rotated(90).Normalized()) * jump;
        dd = 0;
    }
    transform().SetPosition(position);

    // SetOld needs its own flag because an unlimited lifetime never passes the age test. The
    // effect goes first: DelayedReturn disables the sprite, and IsVisible would then fail.
    if (old_ || (lifeTime > 0 && t >= lifeTime)) {
        ShowEffectIfVisible(lifeTimeEffectName.empty() ? bodyCollidingEffectName : lifeTimeEffectName);
        DelayedReturn();
        return;
    }

    if (onlyInRange) {
        Engine::Transform* rocket = Rocket();
        if (rocket && Vector3::Distance(position, rocket->position()) > startDistance) {
            if (t > notInRangeMinLifeTime) ShowEffectIfVisible(bodyCollidingEffectName);
            DelayedReturn();
            return;
        }
    }

    if (Engine::GameObject* effect = getEffect.Get()) effect->transform().SetPosition(position);
}

void Meteor::OnTriggerEnter(Engine::Collider& other) {
    if (collided) return;
    using Engine::PhysicsLayer;
    switch (other.layer()) {
        case PhysicsLayer::Rocket:
        case PhysicsLayer::Ufo: DelayedReturn(); break;  // the run shows the hit
        case PhysicsLayer::Body:
        case PhysicsLayer::Meteor:
        case PhysicsLayer::Asteroid:
        case PhysicsLayer::Bullet:
        case PhysicsLayer::UfoBullet:
            // An object that touches something in its first 0.1 s, as when it spawns on top of it,
            // vanishes without an effect.
            if (t > 0.1f) ShowEffectIfVisible(bodyCollidingEffectName);
            DelayedReturn();
            break;
        case PhysicsLayer::Shield:
        case PhysicsLayer::MineExplosion:
            if (!inverted) DelayedReturn();
            break;
        default: break;
    }
}

void Meteor::SetOld() {
    t = lifeTime;
    old_ = true;
}

bool Meteor::IsVisible() const {
    const ActionCamera* camera = actionCamera.Get();
    const Engine::Camera* view = camera ? camera->Camera() : nullptr;
    return view && spriteRenderer && spriteRenderer->enabled() && view->IsVisible(spriteRenderer->bounds());
}

Engine::GameObject* Meteor::ShowEffect(const std::string& name) {
    Framework::Pool* effects = effectPool.Get();
    Engine::GameObject* go = effects ? effects->Get(name) : nullptr;
    if (!go) return nullptr;
    go->transform().SetPosition(transform().position());
    if (KitEffect* kit = go->GetComponent<KitEffect>()) kit->SetMeteorKind(kind);
    return go;
}

void Meteor::ShowEffectIfVisible(const std::string& name) {
    if (!name.empty() && IsVisible()) ShowEffect(name);
}

void Meteor::ShowGetEffect() {
    // Set before the lookup, so a name the pool cannot supply is tried once per flight and not
    // every frame.
    getEffectShowed = true;
    Engine::GameObject* go = ShowEffect(getEffectName);
    if (!go) return;
    getEffect = go;
    // The effect may go back to its pool before this object does; dropping the handle then stops
    // Update from moving an effect that is no longer its own. The comparison leaves a newer effect
    // alone.
    if (auto* poolable = go->GetComponent<Framework::Poolable>()) {
        Engine::Handle<Meteor> self = this;
        Engine::Handle<Engine::GameObject> shown = go;
        poolable->Returned.Subscribe([self, shown](Framework::Poolable*) {
            if (Meteor* m = self.Get(); m && m->getEffect == shown) m->getEffect = nullptr;
        });
    }
}

// The accompanying effect stops emitting where it is and ends by itself: a kit's glow does not outlive the
// kit.
void Meteor::ReleaseGetEffect() {
    Engine::GameObject* go = getEffect.Get();
    getEffect = nullptr;
    if (!go || !go->activeInHierarchy()) return;
    if (auto* effect = go->GetComponent<Framework::Effect>()) effect->SetEmission(false);
}

float Meteor::TrailTime() const {
    // With trail particles the wait is their longest lifetime, even beside a trail renderer; with
    // neither it is 0 and DelayedReturn returns the object at once.
    if (trailPs) return trailPs->startLifetime.max;
    return trailRenderer ? trailRenderer->time : 0;
}

void Meteor::DelayedReturn() {
    if (collided) return;
    collided = true;
    if (trailRenderer) trailRenderer->emitting = false;
    if (trailPs) trailPs->Stop(Engine::ParticleSystem::StopBehavior::StopEmitting);
    if (circleCollider) circleCollider->SetEnabled(false);
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    ReleaseGetEffect();
    if (!gameObject().activeInHierarchy()) return;
    if (float wait = TrailTime(); wait > 0) StartRoutine(ReturnAfterTrail(wait));
    else Return();
}

Engine::Routine Meteor::ReturnAfterTrail(float seconds) {
    co_await Engine::Seconds{seconds};
    Return();
}

void Meteor::OnGet() {
    Poolable::OnGet();
    collided = false;
    old_ = false;
    getEffect = nullptr;
    if (trailRenderer) {
        trailRenderer->Clear();
        trailRenderer->emitting = false;
    }
    if (trailPs) {
        trailPs->Clear();
        trailPs->Play();
    }
    if (circleCollider) circleCollider->SetEnabled(true);
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    if (childGo) childGo->SetActive(true);
}

void Meteor::OnReturn() {
    // Covers a return that skipped DelayedReturn, such as the rain's Restart; after DelayedReturn
    // the handle is already empty and this does nothing.
    ReleaseGetEffect();
    // Lets go of the shared task, so an object waiting in the pool does not keep it alive.
    rocketTask.reset();
    Poolable::OnReturn();
}

}  // namespace Velorin
