#include "game/world/plasma_bunch.h"

namespace Velorin {
void PlasmaBunch::Init(float d, float life, std::function<bool()> predicate, Engine::Camera*) {
    delay = d;
    lifeTime = life;
    noReaperEffect = std::move(predicate);
}
void PlasmaBunch::OnGet() { Poolable::OnGet(); }
void PlasmaBunch::OnReturn() { Poolable::OnReturn(); }
void PlasmaBunch::Awake() {}
void PlasmaBunch::Update() {}
void PlasmaBunch::ReinitializeParticles() {}
bool PlasmaBunch::SeenByCamera() const { return false; }
Engine::Routine PlasmaBunch::DelayedStart() { co_return; }
Engine::Routine PlasmaBunch::DelayedReturn() { co_return; }
}  // namespace Velorin
