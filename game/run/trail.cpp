/*
 * Switches a pooled trail between a quiet state, a presented one on unscaled time, and the
 * flight's thrust. The presented flag links them: while it is set ShowThrust returns at once, so
 * Unpresent or a new OnGet has to come before thrust can show again. Run and Sound compare with
 * the current state first, so a repeated call with the same arguments does not restart an effect.
 */
#include "game/run/trail.h"

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace Velorin {
namespace {

// Starts the emitter when it should run and does not, stops its emission when it runs and should not.
void Run(Engine::ParticleSystem* ps, bool on) {
    if (!ps) return;
    if (on && !ps->isEmitting()) ps->Play();
    else if (!on && ps->isEmitting()) ps->Stop();
}

void Sound(Engine::AudioSource* source, bool on) {
    if (!source) return;
    if (on && !source->isPlaying()) source->Play();
    else if (!on && source->isPlaying()) source->Stop();
}

}  // namespace

void Trail::Awake() {
    if (!trailRenderer) trailRenderer = gameObject().GetComponentInChildren<Engine::TrailRenderer>(true);
    particleSystems = gameObject().GetComponentsInChildren<Engine::ParticleSystem>(true);
    audioSources = gameObject().GetComponentsInChildren<Engine::AudioSource>(true);
    // A reference set beforehand wins; only a null one falls back to the order of the list.
    if (!thrustPs && !particleSystems.empty()) thrustPs = particleSystems[0];
    if (!forsagePs && particleSystems.size() > 1) forsagePs = particleSystems[1];
}

void Trail::OnGet() {
    Poolable::OnGet();
    Unpresent();
    Run(thrustPs, false);
    Run(forsagePs, false);
}

void Trail::Present() {
    for (Engine::ParticleSystem* ps : particleSystems) ps->useUnscaledTime = true;
    presented = true;
    Run(thrustPs, true);
}

void Trail::Unpresent() {
    if (presented) {
        for (Engine::ParticleSystem* ps : particleSystems) ps->useUnscaledTime = false;
        presented = false;
    }
    if (thrustPs) {
        thrustPs->Stop();
        thrustPs->Clear();
    }
}

void Trail::ShowThrust(bool on, bool forsage) {
    if (presented) return;
    // With on and forsage both true the normal exhaust stops and the forsage one runs, while both
    // sounds play, since the engine sound follows on alone.
    Run(thrustPs, on && !forsage);
    Run(forsagePs, forsage);
    Sound(audioSources.size() > 0 ? audioSources[0] : nullptr, on);
    Sound(audioSources.size() > 1 ? audioSources[1] : nullptr, forsage);
    if (trailRenderer) trailRenderer->emitting = false;
}

void Trail::Clear() {
    if (!trailRenderer) return;
    trailRenderer->Clear();
    trailRenderer->emitting = false;
}

}  // namespace Velorin
