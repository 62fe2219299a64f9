/*
 * Keeps a particle's picture and collider the same size and deactivates the object when it touches
 * a matching layer. The contact handler leaves the choice of layers to HidesOn, which subclasses
 * can widen.
 */
#include "game/world/particle.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"

namespace Velorin {

void Particle::Awake() {
    spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    circleCollider = GetComponent<Engine::CircleCollider>();
    // An unknown name is only logged; the particle still works but its name test matches no layer.
    if (!Engine::LayerFromName(layerName))
        Engine::Log::Error("[Particle \"" + gameObject().name() + "\"] No physics layer \"" + layerName +
                           "\"");
    if (const char* own = OwnLayerName(); own && circleCollider)
        circleCollider->SetLayer(*Engine::LayerFromName(own));
}

// Either component may be missing. A value of 4 gives a collider radius of 2.
void Particle::SetSize(float value) {
    size = value;
    if (spriteRenderer) spriteRenderer->size = {value, value};
    if (circleCollider) circleCollider->SetRadius(value / 2);
}

void Particle::OnTriggerEnter(Engine::Collider& other) {
    if (HidesOn(other.layer())) gameObject().SetActive(false);
}

bool Particle::HidesOn(Engine::PhysicsLayer layer) const {
    return Engine::LayerName(layer) == layerName;
}

bool AsteroidParticle::HidesOn(Engine::PhysicsLayer layer) const {
    using L = Engine::PhysicsLayer;
    return Particle::HidesOn(layer) || layer == L::Shield || layer == L::MineExplosion ||
           layer == L::Bullet || layer == L::UfoBullet;
}

}  // namespace Velorin
