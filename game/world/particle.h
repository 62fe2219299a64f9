#pragma once
// A small collectable or harmful object. It reacts to contacts only by hiding itself; what touched it
// (the rocket's skin, a blast) tells the run what happened by the particle's physics layer.
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/physics/physics_layer.h"

namespace Engine {
class CircleCollider;
class Collider;
class SpriteRenderer;
}  // namespace Engine

namespace Velorin {

class Particle : public Engine::Component {
public:
    // Found on the same object at creation.
    Engine::SpriteRenderer* spriteRenderer = nullptr;
    Engine::CircleCollider* circleCollider = nullptr;
    float size = 0;
    float unitVolume = 20;
    std::string layerName = "Rocket";  // touching a collider on this layer hides the particle

    // The picture becomes a size × size square, the collider's radius size / 2.
    void SetSize(float value);
    float GetSize() const { return size; }
    void SetUnitVolume(float value) { unitVolume = value; }
    float GetVolume() const { return size * unitVolume; }

protected:
    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    // Whether touching a collider on the layer hides it.
    virtual bool HidesOn(Engine::PhysicsLayer layer) const;
    // The layer the particle's collider is put on at creation; none keeps the template's.
    virtual const char* OwnLayerName() const { return nullptr; }
};

class PlasmaParticle final : public Particle {
public:
    int32_t score = 1;  // points one particle gives
    int32_t Score() const { return score; }

protected:
    const char* OwnLayerName() const override { return "Plasma"; }
};

// Also hides on shields, mine explosions and bullets of either side.
class AsteroidParticle final : public Particle {
protected:
    bool HidesOn(Engine::PhysicsLayer layer) const override;
    const char* OwnLayerName() const override { return "Asteroid"; }
};

class FuelParticle final : public Particle {};

class SyringeParticle final : public Particle {
protected:
    const char* OwnLayerName() const override { return "Syringe"; }
};

}  // namespace Velorin
