#include "game/world/particle_belt.h"

namespace Velorin {
void ParticleBelt::SetRadius(float value) { radius = value; }
void ParticleBelt::UpdateOrbitalVelocity() {}
void ParticleBelt::Restart() {}
void ParticleBelt::UpdateView() {}
void ParticleBelt::Reset() {}
void ParticleBelt::SetClockwise(bool on) { clockwise = on; }
void ParticleBelt::RadiusValueChanged() {}
void ParticleBelt::UpdateRadius() {}
void ParticleBelt::RadiusDispersionValueChanged() {}
void ParticleBelt::CountPercentsValueChanged() {}
void ParticleBelt::CountValueChanged() {}
void ParticleBelt::RegenerateParticles() {}
void ParticleBelt::RegenerateAngles() {}
void ParticleBelt::UpdateAngles() {}
void ParticleBelt::NewAngles() {}
void ParticleBelt::SizeValueChanged() {}
void ParticleBelt::UnitVolumeChanged() {}
void ParticleBelt::Awake() {}
void ParticleBelt::Update() {}
void ParticleBelt::CollectParticles() {}
}  // namespace Velorin
