/*
 * Runs one life of a pooled effect with two kinds of routine: a life routine that advances the
 * clock and decides when to end, and a short one per timed event. Taking the effect from its pool
 * leads to Play, which replaces whatever was still running. The two kinds meet in restEvents_,
 * which event routines raise and lower and the life routine waits on before it completes and
 * returns the effect.
 */
#include "framework/effect.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/world.h"

namespace Framework {
namespace {
const std::string kPlayState = "Play";
}

// The lists are filled once, so components added below later are not played.
void Effect::Awake() {
    particleSystems_ = gameObject().GetComponentsInChildren<Engine::ParticleSystem>(true);
    animators_ = gameObject().GetComponentsInChildren<Engine::Animator>(true);
    audioSources_ = gameObject().GetComponentsInChildren<Engine::AudioSource>(true);
}

void Effect::OnGet() {
    Poolable::OnGet();
    onCompleted_ = nullptr;
    fullLife_ = false;
    Play(nullptr);
}

void Effect::OnReturn() {
    Poolable::OnReturn();
    // Listeners belong to one use; otherwise the next taker's events would also reach the previous
    // taker's handlers.
    Happened.Clear();
}

void Effect::Play(std::function<void()> onCompleted) {
    onCompleted_ = std::move(onCompleted);
    SetEmission(true);
    // This must come before StartRoutine, which it would otherwise undo; it leaves a single life
    // routine advancing t_.
    StopAllRoutines();
    StartRoutine(LifeRoutine());
}

void Effect::SetEmission(bool on) {
    // Playing again restarts emission (and keeps the cycle of a system still playing).
    for (Engine::ParticleSystem* ps : particleSystems_) {
        if (on) ps->Play();
        else ps->Stop(Engine::ParticleSystem::StopBehavior::StopEmitting);
    }
}

bool Effect::HasTimeEvent(const std::string& name) const {
    for (const Event& e : events)
        if (e.name == name) return true;
    return false;
}

void Effect::Restart() {
    t_ = 0;
    restEvents_ = 0;  // event routines of an earlier play are no longer running
    for (Engine::ParticleSystem* ps : particleSystems_) {
        ps->Clear();
        // Play alone would continue the cycle of a running system, so it is stopped first.
        ps->Stop();
        ps->Play();
    }
    for (Engine::Animator* an : animators_)
        if (an->HasState(kPlayState)) an->Play(kPlayState, 0);
    for (Engine::AudioSource* source : audioSources_) source->Play();
    for (size_t i = 0; i < events.size(); ++i) StartRoutine(EventRoutine(i));
}

bool Effect::IsAlive() const {
    int particles = 0;
    for (const Engine::ParticleSystem* ps : particleSystems_) particles += ps->particleCount();
    if (particles > 0) return true;
    for (const Engine::Animator* an : animators_) {
        Engine::AnimatorStateInfo info = an->GetCurrentAnimatorStateInfo();
        // A looping state counts for as long as it plays, a one-shot only strictly between its
        // ends: 0.5 is alive, 0 and 1 are not.
        if (an->isPlaying() && (info.loop || (info.normalizedTime > 0 && info.normalizedTime < 1))) return true;
    }
    for (const Engine::AudioSource* source : audioSources_)
        if (source->isPlaying()) return true;
    return t_ <= minLifeTime;
}

Engine::Routine Effect::LifeRoutine() {
    unsigned play = ++plays_;
    Restart();
    co_await Engine::NextFrame{};
    for (;;) {
        const Engine::Time& time = world().time();
        t_ += unscaledDeltaTime ? time.unscaledDeltaTime : time.deltaTime;
        bool keepOn = t_ <= maxLifeTime && IsAlive();
        co_await Engine::NextFrame{};
        if (!keepOn) break;
    }
    // Gone quiet: the pending timed events still fire; cut off by maxLifeTime: they do not.
    while (restEvents_ != 0 && t_ <= maxLifeTime) co_await Engine::NextFrame{};
    fullLife_ = true;
    if (onCompleted_) {
        // Moved out before the call, because the callback may call Play and store a new
        // onCompleted_.
        auto onCompleted = std::move(onCompleted_);
        onCompleted_ = nullptr;
        onCompleted();
        if (play != plays_) co_return;  // the callback played the effect again
    }
    Return();
}

Engine::Routine Effect::EventRoutine(size_t index) {
    ++restEvents_;
    co_await Engine::Seconds{events[index].delay};
    if (index < events.size()) Happened.Invoke(events[index].name);
    // Lowered even if the entry has gone, or LifeRoutine would keep waiting for it.
    --restEvents_;
}

}  // namespace Framework
