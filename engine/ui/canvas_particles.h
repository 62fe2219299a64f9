#pragma once
// Draws the particle system on its own object inside a canvas: in the rectangle's space, in the
// canvas's order among its graphics, faded by its groups and clipped by its masks like an image. The
// system then draws nothing through the world camera. Sizes and speeds of the system are in the
// rectangle's local units (canvas units under an unscaled rectangle).
#include "engine/ui/graphic.h"

namespace Engine {

class ParticleSystem;

class CanvasParticles : public Graphic {
public:
    CanvasParticles() { raycastTarget = false; }

    // The system drawn (the object's own); null when it has none.
    ParticleSystem* particleSystem() const;
    void Populate(DrawList& mesh, float pixelsPerUnit) override;
    // Sparkles never take the pointer.
    bool RaycastLocal(Vector2) const override { return false; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Engine
