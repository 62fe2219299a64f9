/*
 * Turns a ring of particles around a body and rebuilds the ring when its settings change.
 * Particles are children of the belt, so turning the belt's own transform carries them all, at a
 * speed asked from the body for the current radius and direction. The particle list and the
 * laid-out directions are parallel by index, and both must be refreshed after children are
 * replaced. Hidden particles stay in the list, which lets a restart show them again.
 */
#include "game/world/particle_belt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/world/clockwise_vector2_comparer.h"
#include "game/world/entity.h"
#include "game/world/particle.h"

namespace Velorin {
namespace {

// Half of the jitter of a laid-out direction, radians (0.03 π).
constexpr float kAngleJitter = 0.09424778f;

}  // namespace

void ParticleBelt::Awake() {
    transform().SetLocalPosition({});
    if (Engine::Transform* parent = transform().parent())
        entity = parent->gameObject().GetComponent<Entity>();
    CollectParticles();
    angles.clear();
    // Directions are taken from the placed children, so a hand-made arrangement survives until the
    // number of particles changes.
    for (Particle* p : particles) angles.push_back(p->transform().localPosition().xy().Normalized());
    Engine::Random& random = world().random();
    for (Particle* p : particles) {
        if (rotateParticle) {
            p->transform().SetLocalAngle(random.Range(0.0f, 360.0f));
            angleSpeeds[p] = random.Range(angleSpeed.x, angleSpeed.y);
        }
        p->SetUnitVolume(unitVolume);
    }
    UpdateOrbitalVelocity();
    Restart();
}

void ParticleBelt::Update() {
    if (rotationForbidden) return;
    float dt = world().time().deltaTime;
    if (rotate) {
        // The velocity is in radians and the angle in degrees: 0.5 rad/s over 0.02 s with coef 1
        // is 0.01 rad, or about 0.57 degrees.
        transform().SetLocalAngle(transform().localAngle() + dt * orbitalRadialVelocity * coef * 57.29578f);
        // Children inherit the belt's turn, so their world angle is reset after every step.
        if (alwaysUp)
            for (Particle* p : particles) p->transform().SetAngle(0);
    }
    if (rotateParticle) {
        // Particles spin the way the belt turns.
        float sign = Engine::Mathf::Sign(orbitalRadialVelocity);
        for (Particle* p : particles) {
            auto speed = angleSpeeds.find(p);
            if (speed == angleSpeeds.end()) continue;
            p->transform().SetLocalAngle(p->transform().localAngle() + speed->second * sign * dt);
        }
    }
}

void ParticleBelt::CollectParticles() {
    particles.clear();
    for (Engine::Transform* child : transform().children()) {
        if (child->gameObject().IsDestroying()) continue;  // destroyed by a regeneration, still listed
        if (Particle* p = child->gameObject().GetComponent<Particle>()) particles.push_back(p);
    }
    // Speeds are keyed by pointer, so entries of particles no longer in the belt are dropped
    // before a stale address can be matched.
    std::erase_if(angleSpeeds, [&](const auto& entry) {
        return std::find(particles.begin(), particles.end(), entry.first) == particles.end();
    });
}

void ParticleBelt::SetRadius(float value) {
    radius = value;
    UpdateRadius();
    UpdateOrbitalVelocity();
}

void ParticleBelt::UpdateOrbitalVelocity() {
    Entity* body = entity.Get();
    if (!body) return;
    // The speed is sampled at one point on the ring, radius to the right of the centre, and used
    // for the whole belt. Without a body the previous value stays.
    orbitalRadialVelocity =
        body->GetOrbitalRadialVelocityAt(transform().position() + Engine::Vector3(radius, 0, 0), clockwise);
}

void ParticleBelt::Restart() {
    for (Particle* p : particles)
        if (!p->gameObject().activeSelf()) p->gameObject().SetActive(true);
    transform().SetLocalAngle(0);
}

void ParticleBelt::UpdateView() {
    UpdateOrbitalVelocity();
    Restart();
}

void ParticleBelt::Reset() {
    UpdateView();
}

void ParticleBelt::SetClockwise(bool on) {
    clockwise = on;
    UpdateOrbitalVelocity();
}

void ParticleBelt::RadiusValueChanged() {
    UpdateRadius();
    UpdateOrbitalVelocity();
}

// Puts every particle back on the exact circle along its present direction, removing any
// dispersion. One lying on the centre has no direction and stays there.
void ParticleBelt::UpdateRadius() {
    for (Particle* p : particles) {
        Engine::Vector2 direction = p->transform().localPosition().xy().Normalized();
        p->transform().SetLocalPosition(Engine::Vector3(direction * radius));
    }
}

void ParticleBelt::RadiusDispersionValueChanged() {
    // Starting from the exact circle keeps repeated calls from piling up: radius 10 with
    // dispersion 0.1 gives 9 to 11 each time.
    UpdateRadius();
    Engine::Random& random = world().random();
    for (Particle* p : particles)
        p->transform().SetLocalPosition(p->transform().localPosition() *
                                        random.Range(1 - radiusDispersion, 1 + radiusDispersion));
}

void ParticleBelt::CountPercentsValueChanged() {
    // The present count is scaled and cut to a whole number, so calls compound: at 0.5, 25 becomes
    // 12, then 6.
    count = static_cast<int32_t>(countPercents * static_cast<float>(count));
    CountValueChanged();
}

void ParticleBelt::CountValueChanged() {
    RegenerateParticles();
    UpdateRadius();
    // Directions are redrawn only when their number no longer fits; otherwise the new particles
    // take the old places.
    if (angles.size() != particles.size()) RegenerateAngles();
    UpdateAngles();
    UpdateOrbitalVelocity();
}

void ParticleBelt::RegenerateParticles() {
    // Destroyed children remain listed for a while, which is why CollectParticles has to skip
    // them.
    for (Engine::Transform* child : transform().children()) world().Destroy(&child->gameObject());
    if (!particlePrefab) {
        Engine::Log::Error("[ParticleBelt \"" + gameObject().name() + "\"] No particle template");
        CollectParticles();
        return;
    }
    Engine::Random& random = world().random();
    for (int32_t i = 1; i <= count; ++i) {
        Engine::GameObject* go = world().Instantiate(*particlePrefab, &transform());
        go->SetName(std::to_string(i));
        go->transform().SetAsLastSibling();
        if (Particle* p = go->GetComponent<Particle>()) p->SetSize(random.Range(size.x, size.y));
    }
    CollectParticles();
}

void ParticleBelt::RegenerateAngles() {
    angles.clear();
    size_t n = particles.size();
    if (n == 0) return;
    Engine::Random& random = world().random();
    float step = 2 * Engine::kPi / static_cast<float>(n);
    float a = 0;
    for (size_t i = 0; i < n; ++i) {
        // Four particles are about 1.571 rad apart, each step off by up to 0.094. The jitter adds
        // up along the ring because each angle builds on the one before.
        a += step + random.Range(-kAngleJitter, kAngleJitter);
        angles.push_back({std::cos(a), std::sin(a)});
    }
    // From 67 particles on, the jitter can exceed the step and neighbours may swap, so the order
    // is restored by sorting.
    std::sort(angles.begin(), angles.end(), ClockwiseVector2Comparer{});
    std::reverse(angles.begin(), angles.end());
}

void ParticleBelt::UpdateAngles() {
    size_t n = std::min(angles.size(), particles.size());
    for (size_t i = 0; i < n; ++i)
        particles[i]->transform().SetLocalPosition(Engine::Vector3(angles[i] * radius));
}

void ParticleBelt::NewAngles() {
    RegenerateAngles();
    UpdateAngles();
}

void ParticleBelt::SizeValueChanged() {
    Engine::Random& random = world().random();
    for (Particle* p : particles) p->SetSize(random.Range(size.x, size.y));
}

void ParticleBelt::UnitVolumeChanged() {
    for (Particle* p : particles) p->SetUnitVolume(unitVolume);
}

}  // namespace Velorin
