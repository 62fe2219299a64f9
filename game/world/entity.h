#pragma once
// One celestial body: a solid disc that destroys the rocket, a proximity ring around it, the belts that
// orbit it, an optional spin of its own and a radial field. The field does not pull the rocket: it gives
// every belt the angular speed of a circular orbit at its radius.
//
// Scene it relies on: the disc and ring colliders are the first and second circle colliders among its
// descendants, the disc and ring pictures the first and second sprite renderers; the disc collider's
// object is a direct child (the rocket names the body it hit by the collider's parent); belts are direct
// children.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/curve.h"
#include "engine/math.h"

namespace Engine {
class CircleCollider;
class SpriteRenderer;
}  // namespace Engine

namespace Velorin {

class PlasmaBelt;
class AsteroidBelt;
class FuelBelt;

class Entity : public Engine::Component {
public:
    // Belts that are direct children (collected at creation), in child order.
    std::vector<PlasmaBelt*> PlasmaBelts;
    std::vector<AsteroidBelt*> AsteroidBelts;
    std::vector<FuelBelt*> FuelBelts;

    // --- level data ---
    int32_t id = 1;
    float bodyRadius = 1;       // world units
    float proximityRadius = 3;  // world units
    float maxGravity = 10;      // field at the surface
    float density = 0.52f;      // design-time companion of maxGravity (the Recalc operations)
    // Fall-off of the field over (distance - bodyRadius) / curveScale; multiplies maxGravity.
    Engine::AnimationCurve gravityCurve;
    float curveScale = 10;
    float selfRadialVelocity = 0;  // own spin, degrees per second; only values above 0 spin
    std::string explosionEffect;   // pooled effect of a crash into it; empty: the rocket's usual one
    bool hasBody = true;           // has a disc and a ring (colliders and pictures)

    // --- found at creation (descendants) ---
    Engine::CircleCollider* bodyCollider = nullptr;
    Engine::CircleCollider* proximityCollider = nullptr;
    Engine::SpriteRenderer* bodySpriteRenderer = nullptr;
    Engine::SpriteRenderer* proximitySpriteRenderer = nullptr;

    // --- recorded by RememberInitState ---
    Engine::Vector3 initPosition;
    float initRotation = 0;  // local angle about z, degrees
    bool initStateRemembered = false;

    Engine::CircleCollider* BodyCollider() const { return bodyCollider; }
    int32_t Id() const { return id; }
    float ProximityRadius() const { return proximityRadius; }
    const std::string& ExplosionEffect() const { return explosionEffect; }
    Engine::SpriteRenderer* BodySpriteRenderer() const { return bodySpriteRenderer; }
    float BodyRadius() const { return bodyRadius; }
    // Stores the radius, then AnyValueChanged (colliders, pictures and belt speeds follow).
    void SetBodyRadius(float radius);

    // Distance in 3-D from the body's world position.
    float GetOriginDistance(Engine::Vector3 position) const;
    // Unit vector from position towards the body's centre.
    Engine::Vector3 GetDirection(Engine::Vector3 position) const;
    // The field at position; needs gravityCurve.
    Engine::Vector3 GetGravityAt(Engine::Vector3 position) const;
    // Velocity of a circular orbit through position.
    Engine::Vector3 GetOrbitalVelocityAt(Engine::Vector3 position, bool clockwise) const;
    // Angular speed of that orbit, radians per second, negative for clockwise.
    float GetOrbitalRadialVelocityAt(Engine::Vector3 position, bool clockwise) const;

    // On every plasma, asteroid and fuel belt, in that order.
    void SetClockwise(bool on);
    void SetCoef(float coef);

    // Records the local position and rotation that Restart puts back.
    void RememberInitState();
    // Puts the recorded placement back (nothing recorded: stays where it is), then restarts the belts.
    void Restart();

    // UpdateView of the body, then of every belt.
    void AnyValueChanged();
    // With a body: colliders to bodyRadius and proximityRadius, pictures to squares of twice those.
    void UpdateView();
    // The editor's reset of the component.
    void Reset();

    // Design-time: keep density and maxGravity in step (single-precision result, rounded half to even).
    void RecalcDensityLinear();     // density = maxGravity / bodyRadius, 1 decimal
    void RecalcDensityQuad();       // density = maxGravity / bodyRadius², 1 decimal
    void RecalcMaxGravityLinear();  // maxGravity = bodyRadius · density, 1 decimal
    void RecalcMaxGravityQuad();    // maxGravity = bodyRadius² · density, whole number

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Velorin
