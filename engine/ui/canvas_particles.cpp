#include "engine/ui/canvas_particles.h"

#include "engine/game_object.h"
#include "engine/render/particle_system.h"

namespace Engine {

ParticleSystem* CanvasParticles::particleSystem() const { return GetComponent<ParticleSystem>(); }

void CanvasParticles::Awake() {
    if (ParticleSystem* ps = particleSystem()) ps->SetDrawnOnCanvas(true);
}

void CanvasParticles::OnDestroy() {
    if (ParticleSystem* ps = particleSystem()) ps->SetDrawnOnCanvas(false);
}

void CanvasParticles::Populate(DrawList& mesh, float) {
    ParticleSystem* ps = particleSystem();
    if (!ps) return;
    ps->SetDrawnOnCanvas(true);  // also when the system came after this graphic
    // The canvas applies this graphic's material; the system's own stands in when it has none.
    const DrawStyle style{material ? nullptr : ps->material.get(), nullptr, 1};
    const Transform& t = transform();
    ps->Tessellate(mesh, [&t](Vector3 world) { return t.InverseTransformPoint(world).xy(); }, color, style);
}

}  // namespace Engine
