/*
 * Runs one named clip at a time on the animator's object. Play picks the state and poses it at
 * once; then Update passes the frame's time to Advance, which moves the clock, raises the events
 * passed and samples the clip. The clock seconds_ is not wrapped for loops, only the time given to
 * Sample is, so events and normalized time can count whole passes. Handlers run inside Advance and
 * may call Play, so current_ is compared again after each event.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace Engine {

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float stateSpeed) {
    if (!clip) return;
    // Adding a name again replaces its state in place; std::map keeps the entry's address, so
    // current_ stays valid.
    states_[std::move(name)] = {std::move(clip), stateSpeed};
}

void Animator::Awake() {
    if (!defaultState.empty() && !current_) Play(defaultState);
}

void Animator::Play(const std::string& name, float normalizedTime) {
    auto it = states_.find(name);
    if (it == states_.end()) {
        Log::Warning("[Animator] No state \"" + name + "\" on \"" + gameObject().name() + "\"");
        return;
    }
    current_ = &it->second;
    currentName_ = name;
    seconds_ = std::max(0.0f, normalizedTime) * current_->clip->length;
    fresh_ = true;
    current_->clip->Sample(gameObject(), current_->clip->loop ? std::fmod(seconds_, current_->clip->length) : seconds_);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    if (!current_) return {};
    float length = current_->clip->length;
    // A clip of zero length counts as finished, at 1, which avoids a division by zero.
    return {currentName_, length > 0 ? static_cast<float>(seconds_ / length) : 1, length, current_->speed * speed,
            current_->clip->loop};
}

void Animator::Update() {
    const Time& t = world().time();
    Advance(updateMode == UpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void Animator::Advance(float dt) {
    if (!current_) return;
    float rate = current_->speed * speed;
    if (rate == 0 || dt <= 0) return;
    const AnimationClip& clip = *current_->clip;
    double before = seconds_;
    seconds_ = std::max(0.0, seconds_ + static_cast<double>(dt) * rate);
    const State* playing = current_;
    FireEvents(before, seconds_, fresh_);
    fresh_ = false;
    if (current_ != playing) return;  // an event handler played another state
    float t = static_cast<float>(clip.loop && clip.length > 0 ? std::fmod(seconds_, clip.length) : seconds_);
    clip.Sample(gameObject(), t);
}

void Animator::FireEvents(double from, double to, bool includeStart) {
    const AnimationClip& clip = *current_->clip;
    // Playing backwards raises no events, as the time then falls.
    if (clip.events.empty() || to <= from) return;
    const State* playing = current_;
    double length = clip.length;
    if (!clip.loop || length <= 0) {
        for (const AnimationEvent& e : clip.events)
            if ((e.time > from || (includeStart && e.time >= from)) && e.time <= to) {
                EventRaised.Invoke(e);
                if (current_ != playing) return;
            }
        return;
    }
    // Every pass of the loop between the two times, in order.
    for (double pass = std::floor(from / length); pass * length <= to; pass += 1) {
        for (const AnimationEvent& e : clip.events) {
            double at = pass * length + e.time;
            if ((at > from || (includeStart && at >= from)) && at <= to) {
                EventRaised.Invoke(e);
                if (current_ != playing) return;
            }
        }
    }
}

}  // namespace Engine
