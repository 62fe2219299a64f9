#pragma once
// What trails behind the rocket: a pooled object with a line trail, the normal and the forsage exhaust and
// the engine's two sounds. Presented (in the shop's showcase) it runs its particles on real time, shows
// the normal exhaust and ignores the flight's thrust.
//
// Template it relies on (found at creation among its descendants, inactive ones included): the first
// trail renderer; the particle systems, of which the first is the normal exhaust and the second the
// forsage exhaust; the audio sources, of which the first is the engine and the second the forsage sound.
#include <vector>

#include "framework/poolable.h"

namespace Engine {
class AudioSource;
class ParticleSystem;
class TrailRenderer;
}  // namespace Engine

namespace Velorin {

class Trail : public Framework::Poolable {
public:
    Engine::TrailRenderer* trailRenderer = nullptr;
    Engine::ParticleSystem* thrustPs = nullptr;
    Engine::ParticleSystem* forsagePs = nullptr;
    std::vector<Engine::AudioSource*> audioSources;
    std::vector<Engine::ParticleSystem*> particleSystems;
    bool presented = false;

    void Present();
    // Back to scaled time (if presented); the normal exhaust stops and drops its particles in any case.
    void Unpresent();
    bool IsPresented() const { return presented; }
    // Normal exhaust while on and not forsage, forsage exhaust while forsage, each sound with its exhaust;
    // the line trail stops emitting. Nothing while presented.
    void ShowThrust(bool on, bool forsage);
    // The line trail: dropped and not emitting.
    void Clear();

    // Taken: not presented, neither exhaust emitting.
    void OnGet() override;

protected:
    void Awake() override;
};

}  // namespace Velorin
