/*
 * Stores a body's radius and hands direction and coefficient changes on to its belts. The three
 * belt lists are the shared state: both setters walk them and pass the value on unchanged, so a
 * belt that is not listed is not reached. The belt header is included because entity.h only
 * forward-declares the belt classes.
 */
#include "game/world/entity.h"

#include "game/world/particle_belt.h"

namespace Velorin {
void Entity::SetBodyRadius(float radius) { bodyRadius = radius; }
float Entity::GetOriginDistance(Engine::Vector3) const { return 0; }
Engine::Vector3 Entity::GetDirection(Engine::Vector3) const { return {}; }
Engine::Vector3 Entity::GetGravityAt(Engine::Vector3) const { return {}; }
Engine::Vector3 Entity::GetOrbitalVelocityAt(Engine::Vector3, bool) const { return {}; }
float Entity::GetOrbitalRadialVelocityAt(Engine::Vector3, bool) const { return 0; }
// Pointers are used without a null test, so the lists must hold live belts; empty lists make this
// a no-op.
void Entity::SetClockwise(bool on) {
    for (PlasmaBelt* b : PlasmaBelts) b->SetClockwise(on);
    for (AsteroidBelt* b : AsteroidBelts) b->SetClockwise(on);
    for (FuelBelt* b : FuelBelts) b->SetClockwise(on);
}

void Entity::SetCoef(float coef) {
    for (PlasmaBelt* b : PlasmaBelts) b->SetCoef(coef);
    for (AsteroidBelt* b : AsteroidBelts) b->SetCoef(coef);
    for (FuelBelt* b : FuelBelts) b->SetCoef(coef);
}
void Entity::RememberInitState() {}
void Entity::Restart() {}
void Entity::AnyValueChanged() {}
void Entity::UpdateView() {}
void Entity::Reset() {}
void Entity::RecalcDensityLinear() {}
void Entity::RecalcDensityQuad() {}
void Entity::RecalcMaxGravityLinear() {}
void Entity::RecalcMaxGravityQuad() {}
void Entity::Awake() {}
void Entity::Update() {}
}  // namespace Velorin
