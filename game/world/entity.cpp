#include "game/world/entity.h"

#include <cmath>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "game/world/particle_belt.h"

namespace Velorin {
namespace {

// The designer's rounding: the single-precision result widened, rounded half to even at that many
// decimals, stored back as a float.
float RoundHalfEven(float value, int decimals) {
    double scale = std::pow(10.0, decimals);
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

template <class Belt>
std::vector<Belt*> DirectChildBelts(const Engine::GameObject& body) {
    std::vector<Belt*> belts = body.GetComponentsInChildren<Belt>(true);
    std::erase_if(belts, [&](Belt* b) { return b->transform().parent() != &body.transform(); });
    return belts;
}

}  // namespace

void Entity::Awake() {
    auto colliders = gameObject().GetComponentsInChildren<Engine::CircleCollider>(true);
    auto sprites = gameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true);
    if (hasBody) {
        bodyCollider = colliders.size() > 0 ? colliders[0] : nullptr;
        proximityCollider = colliders.size() > 1 ? colliders[1] : nullptr;
        bodySpriteRenderer = sprites.size() > 0 ? sprites[0] : nullptr;
        proximitySpriteRenderer = sprites.size() > 1 ? sprites[1] : nullptr;
        if (!proximityCollider || !proximitySpriteRenderer)
            Engine::Log::Error("[Entity \"" + gameObject().name() +
                               "\"] A body needs two circle colliders and two sprite renderers below it");
    }
    PlasmaBelts = DirectChildBelts<PlasmaBelt>(gameObject());
    AsteroidBelts = DirectChildBelts<AsteroidBelt>(gameObject());
    FuelBelts = DirectChildBelts<FuelBelt>(gameObject());
    UpdateView();
}

void Entity::Update() {
    if (selfRadialVelocity > 0)
        transform().SetLocalAngle(transform().localAngle() + selfRadialVelocity * world().time().deltaTime);
}

void Entity::SetBodyRadius(float radius) {
    bodyRadius = radius;
    AnyValueChanged();
}

float Entity::GetOriginDistance(Engine::Vector3 position) const {
    return Engine::Vector3::Distance(transform().position(), position);
}

Engine::Vector3 Entity::GetDirection(Engine::Vector3 position) const {
    return (transform().position() - position).Normalized();
}

Engine::Vector3 Entity::GetGravityAt(Engine::Vector3 position) const {
    float d = GetOriginDistance(position);
    float f = gravityCurve.Evaluate((d - bodyRadius) / curveScale);
    return GetDirection(position) * (maxGravity * f);
}

// The velocity turns the way the angular speed of the same orbit does: counter-clockwise (from +x
// towards +y) unless clockwise.
Engine::Vector3 Entity::GetOrbitalVelocityAt(Engine::Vector3 position, bool clockwise) const {
    Engine::Vector3 g = GetGravityAt(position);
    float strength = g.Magnitude();
    Engine::Vector3 unit = g.Normalized();
    float s = std::sqrt(GetOriginDistance(position) * strength);
    return clockwise ? Engine::Vector3(-unit.y, unit.x, 0) * s : Engine::Vector3(unit.y, -unit.x, 0) * s;
}

float Entity::GetOrbitalRadialVelocityAt(Engine::Vector3 position, bool clockwise) const {
    float d = GetOriginDistance(position);
    if (d <= 0) return 0;  // the centre itself has no orbit
    float omega = GetOrbitalVelocityAt(position, clockwise).Magnitude() / d;
    return clockwise ? -omega : omega;
}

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

void Entity::RememberInitState() {
    initPosition = transform().localPosition();
    initRotation = transform().localAngle();
    initStateRemembered = true;
}

void Entity::Restart() {
    // Before the first layout is recorded the body keeps its scene placement.
    if (initStateRemembered) {
        transform().SetLocalPosition(initPosition);
        transform().SetLocalAngle(initRotation);
    }
    for (PlasmaBelt* b : PlasmaBelts) b->Restart();
    for (AsteroidBelt* b : AsteroidBelts) b->Restart();
    for (FuelBelt* b : FuelBelts) b->Restart();
}

void Entity::AnyValueChanged() {
    UpdateView();
    for (PlasmaBelt* b : PlasmaBelts) b->UpdateView();
    for (AsteroidBelt* b : AsteroidBelts) b->UpdateView();
    for (FuelBelt* b : FuelBelts) b->UpdateView();
}

void Entity::UpdateView() {
    if (!hasBody) return;
    if (bodyCollider) bodyCollider->SetRadius(bodyRadius);
    if (proximityCollider) proximityCollider->SetRadius(proximityRadius);
    if (bodySpriteRenderer) bodySpriteRenderer->size = {2 * bodyRadius, 2 * bodyRadius};
    if (proximitySpriteRenderer) proximitySpriteRenderer->size = {2 * proximityRadius, 2 * proximityRadius};
}

void Entity::Reset() {
    UpdateView();
}

void Entity::RecalcDensityLinear() {
    density = RoundHalfEven(maxGravity / bodyRadius, 1);
}
void Entity::RecalcDensityQuad() {
    density = RoundHalfEven(maxGravity / (bodyRadius * bodyRadius), 1);
}
void Entity::RecalcMaxGravityLinear() {
    maxGravity = RoundHalfEven(bodyRadius * density, 1);
}
void Entity::RecalcMaxGravityQuad() {
    maxGravity = RoundHalfEven(bodyRadius * bodyRadius * density, 0);
}

}  // namespace Velorin
