#pragma once
// A pooled, self-ending effect: taken from its pool it restarts every particle system, animator and
// sound below it, raises its named timed events while it plays, and once nothing below it is alive (or
// maxLifeTime has passed) reports completion and gives itself back. Callers never return it; one that
// ends it early calls Return(), and FullLife then stays false.
//
// Lifecycle:
//   1. Awake (the creation hook)  collects the particle systems, animators and sounds of the subtree,
//                                 inactive ones included; subclasses extend it and call it first
//   2. OnGet                      raises Got, then plays with no completion callback
//   3. the life routine           clock, alive test, pending timed events, completion
//   4. OnReturn                   raises and clears Returned (and Got, Returning), clears Happened
// Deactivation (an early give-back) stops the life and event routines.
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "framework/poolable.h"

namespace Engine {
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace Engine

namespace Framework {

class Effect : public Poolable {
public:
    struct Event {
        std::string name;
        float delay = 0;  // seconds of game time after the start of play
    };

    // Raised with an event's name when its delay has passed.
    Engine::Event<const std::string&> Happened;

    // Template data.
    std::vector<Event> events;
    float minLifeTime = 0.2f;   // alive at least this long (seconds)
    float maxLifeTime = 1000;   // ends after this long even if something is still alive
    bool unscaledDeltaTime = false;  // the life clock runs on real time

    // Plays from the start; onCompleted is called once at the natural end. Works on effects outside a
    // pool too (their give-back does nothing).
    void Play(std::function<void()> onCompleted);
    // Switches the birth of new particles on or off; live particles keep flying.
    void SetEmission(bool on);
    bool HasTimeEvent(const std::string& name) const;

    const std::vector<Engine::ParticleSystem*>& ParticleSystems() const { return particleSystems_; }
    const std::vector<Engine::Animator*>& Animators() const { return animators_; }
    const std::vector<Engine::AudioSource*>& AudioSources() const { return audioSources_; }
    float MinLifeTime() const { return minLifeTime; }
    void SetMinLifeTime(float seconds) { minLifeTime = seconds; }
    // The effect ran to its natural end.
    bool FullLife() const { return fullLife_; }
    // Seconds since play started, and timed events started but not fired.
    float LifeClock() const { return t_; }
    int RestEvents() const { return restEvents_; }

    void OnGet() override;
    void OnReturn() override;

protected:
    void Awake() override;

private:
    Engine::Routine LifeRoutine();
    Engine::Routine EventRoutine(size_t index);
    void Restart();
    bool IsAlive() const;

    float t_ = 0;
    int restEvents_ = 0;
    bool fullLife_ = false;
    unsigned plays_ = 0;  // tells a life routine that a newer play has replaced it
    std::function<void()> onCompleted_;
    std::vector<Engine::ParticleSystem*> particleSystems_;
    std::vector<Engine::Animator*> animators_;
    std::vector<Engine::AudioSource*> audioSources_;
};

}  // namespace Framework
