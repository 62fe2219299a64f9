/*
 * Translates trigger contacts into typed events. OnTriggerEnter drops contacts of a killed skin
 * and works out the direction, Enter picks the event by the other collider's layer, and
 * EnterMeteor splits meteors and kits further by kind. Subscriptions are managed in bulk through
 * ForEachEvent, both when one owner leaves and when the skin returns to its pool.
 */
#include "game/run/skin.h"

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/world/bullet.h"
#include "game/world/entity.h"
#include "game/world/meteor.h"
#include "game/world/mine_explosion_effect.h"
#include "game/world/particle.h"

namespace Velorin {

using Engine::PhysicsLayer;
using Engine::Vector3;

void Skin::Awake() {
    spriteRenderer_ = GetComponent<Engine::SpriteRenderer>();
    trigger_ = GetComponent<Engine::CircleCollider>();
    if (trigger_) trigger_->SetLayer(PhysicsLayer::Rocket);
    trailAnchor_ = transform().Find("TrailAnchor");
}

Engine::Transform& Skin::TrailAnchor() const { return trailAnchor_ ? *trailAnchor_ : transform(); }

// A picture 4.75 units high gives 4.75 / 3.8 = 1.25; without a renderer the factor is 1, which
// leaves effects at their own size.
float Skin::GetScaleFactor() const {
    if (!spriteRenderer_) return 1;
    return spriteRenderer_->DrawnSize().y / kUnitHeight;
}

void Skin::UnsubscribeOwner(const void* owner) {
    // The lambda is generic because the events have different argument types. An event left out of
    // ForEachEvent would keep its subscribers here and in OnReturn.
    ForEachEvent([owner](auto& event) { event.UnsubscribeOwner(owner); });
}

void Skin::OnReturn() {
    Poolable::OnReturn();
    ForEachEvent([](auto& event) { event.Clear(); });
}

void Skin::OnTriggerEnter(Engine::Collider& other) {
    // Contacts handed on through Deliver come this way too, so killed blocks them as well.
    if (killed) return;
    // Only x and y are compared, so a difference in depth does not tilt the direction.
    Vector3 direction = Vector3(transform().position().xy() - other.worldCenter()).Normalized();
    Enter(other, direction);
}

void Skin::Enter(Engine::Collider& other, Vector3 direction) {
    Engine::GameObject& go = other.gameObject();
    switch (other.layer()) {
        case PhysicsLayer::Body: {
            // With no listener, the search for the entity is skipped.
            if (Crashed.Empty()) return;
            Engine::Transform* parent = go.transform().parent();
            // The entity is looked up on the parent of the disc's object. It is null when there is
            // no parent or the parent has no Entity, so listeners must accept null.
            Crashed.Invoke(parent ? parent->gameObject().GetComponent<Entity>() : nullptr, direction);
            return;
        }
        case PhysicsLayer::Proximity: Proximitied.Invoke(true); return;
        case PhysicsLayer::Plasma:
            // The layer alone is not enough: an object on it without the expected component raises
            // nothing. The cases below that look up a component follow the same rule.
            if (auto* plasma = go.GetComponent<PlasmaParticle>()) PlasmaEarned.Invoke(plasma);
            return;
        case PhysicsLayer::Syringe:
            if (auto* syringe = go.GetComponent<SyringeParticle>()) SyringeEarned.Invoke(syringe);
            return;
        case PhysicsLayer::Asteroid:
            if (auto* asteroid = go.GetComponent<AsteroidParticle>()) AsteroidCollided.Invoke(asteroid, direction);
            return;
        case PhysicsLayer::Meteor:
        case PhysicsLayer::Kit:
            // The meteor's kind must also belong to the collider's layer; a kit kind met on the
            // Meteor layer, for example, is ignored.
            if (auto* meteor = go.GetComponent<Meteor>(); meteor && LayerOf(meteor->Kind()) == other.layer())
                EnterMeteor(*meteor, direction);
            return;
        case PhysicsLayer::MineExplosion:
            // The search goes up the hierarchy, so the collider may sit on a child of the blast.
            if (auto* blast = go.GetComponentInParent<MineExplosionEffect>()) MineExplosionCollided.Invoke(blast, direction);
            return;
        case PhysicsLayer::UfoBullet:
            if (auto* bullet = go.GetComponent<Bullet>()) UfoBullet.Invoke(bullet);
            return;
        case PhysicsLayer::Ufo:
            // Set before the event, so that listeners already see it through CollidedWithUfo.
            collidedWithUfo = true;
            CrashedUfo.Invoke();
            return;
        default: return;
    }
}

void Skin::EnterMeteor(Meteor& meteor, Vector3 direction) {
    // These events share one signature, so one pointer can stand for any of them; it stays null
    // for a kind without a case, and nothing is raised.
    Engine::Event<Meteor*, Vector3>* event = nullptr;
    switch (meteor.Kind()) {
        case MeteorKind::Meteor: event = &MeteorCollided; break;
        case MeteorKind::Comet: event = &CometCollided; break;
        case MeteorKind::Lightning: event = &LightningCollided; break;
        case MeteorKind::Mine: event = &MineCollided; break;
        case MeteorKind::MedKit: event = &MedKitCollided; break;
        case MeteorKind::ShieldKit: event = &ShieldKitCollided; break;
        case MeteorKind::ShockWaveKit: event = &ShockWaveKitCollided; break;
        case MeteorKind::BulletKit: event = &BulletKitCollided; break;
        case MeteorKind::SlowMotionKit: event = &SlowMotionKitCollided; break;
        case MeteorKind::ForsageKit: event = &ForsageKitCollided; break;
    }
    if (event) event->Invoke(&meteor, direction);
}

void Skin::OnTriggerExit(Engine::Collider& other) {
    // A skin killed inside a ring raises no false on leaving, so listeners cannot count on every
    // true being matched.
    if (!killed && other.layer() == PhysicsLayer::Proximity) Proximitied.Invoke(false);
}

}  // namespace Velorin
