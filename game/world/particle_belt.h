#pragma once
// A ring of particles that orbits the body on its parent at the angular speed of a circular orbit at the
// belt's radius, times a speed coefficient. The layout operations build the particles from a template,
// as the level designer does in the editor.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "framework/poolable.h"

namespace Engine {
struct Template;
}

namespace Velorin {

class Entity;
class Particle;

class ParticleBelt : public Framework::Poolable {
public:
    // --- level data ---
    const Engine::Template* particlePrefab = nullptr;  // one particle, for the layout operations
    int32_t count = 20;          // particles; for plasma belts also the belt's share of the map's plasma
    float radius = 1;            // orbit radius, local units
    float radiusDispersion = 0;  // relative spread of particle distances when laid out
    bool clockwise = false;
    Engine::Vector2 size;        // (min, max) particle size when laid out
    float unitVolume = 20;       // copied to every particle
    bool alwaysUp = false;       // particles keep a world rotation of zero while the belt turns
    bool rotate = false;         // the belt turns
    bool rotateParticle = false; // every particle spins about itself too
    Engine::Vector2 angleSpeed;  // (min, max) own spin of the particles, degrees per second
    float countPercents = 1;     // design-time factor on count
    std::string fake;            // inspector text, no behaviour
    bool rotationForbidden = false;  // never turns, particles never spin

    // --- state ---
    std::vector<Particle*> particles;      // the Particle of each direct child, in child order
    std::vector<Engine::Vector2> angles;   // unit direction of each particle from the centre
    Engine::Handle<Entity> entity;         // the body on the parent
    float orbitalRadialVelocity = 0;       // signed, radians per second
    float coef = 0;                        // speed coefficient
    std::unordered_map<const Particle*, float> angleSpeeds;  // own spin of each particle, degrees per second

    int32_t Count() const { return count; }
    float Radius() const { return radius; }
    // Stores it, then UpdateRadius and UpdateOrbitalVelocity.
    void SetRadius(float value);
    bool Rotate() const { return rotate; }
    void SetRotate(bool on) { rotate = on; }

    // The orbit's angular speed at the belt's radius, from the body (nothing without one).
    void UpdateOrbitalVelocity();
    // Shows every hidden particle and turns the belt back to zero.
    void Restart();
    void UpdateView();  // UpdateOrbitalVelocity, Restart
    void Reset();       // the same, the editor's reset
    void SetClockwise(bool on);
    bool GetClockwise() const { return clockwise; }
    void SetCoef(float value) { coef = value; }

    // --- layout operations ---
    void RadiusValueChanged();
    void UpdateRadius();  // every particle to its direction times radius
    void RadiusDispersionValueChanged();
    void CountPercentsValueChanged();  // count = trunc(countPercents · count), then CountValueChanged
    void CountValueChanged();
    void RegenerateParticles();  // count new children from particlePrefab, named "1", "2", ...
    void RegenerateAngles();     // evenly spaced with jitter, counter-clockwise from the top in child order
    void UpdateAngles();         // particle i to angles[i] · radius
    void NewAngles();
    void SizeValueChanged();
    void UnitVolumeChanged();

protected:
    void Awake() override;
    void Update() override;

private:
    void CollectParticles();
};

class PlasmaBelt final : public ParticleBelt {};
class AsteroidBelt final : public ParticleBelt {};
class FuelBelt final : public ParticleBelt {};

}  // namespace Velorin
