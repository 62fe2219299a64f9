#include "game/world/particle.h"

namespace Velorin {
void Particle::SetSize(float value) { size = value; }
void Particle::Awake() {}
void Particle::OnTriggerEnter(Engine::Collider&) {}
bool Particle::HidesOn(Engine::PhysicsLayer) const { return false; }
bool AsteroidParticle::HidesOn(Engine::PhysicsLayer) const { return false; }
}  // namespace Velorin
