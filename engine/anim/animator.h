#pragma once
// Plays named states, each a clip at its own speed. Normalized time counts clip lengths since the state
// began (1.5: half way through the second loop); a clip that does not loop holds its last pose. The
// animator's speed multiplies every state's (0 freezes it). Events fire once each time their moment is
// passed, in order.
#include <map>
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/component.h"
#include "engine/event.h"

namespace Engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;
    float length = 0;  // seconds of the clip
    float speed = 1;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    float speed = 1;
    UpdateMode updateMode = UpdateMode::Normal;
    std::string defaultState;  // played when the animator wakes, if set

    Event<const AnimationEvent&> EventRaised;

    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float stateSpeed = 1);
    bool HasState(const std::string& name) const { return states_.count(name) != 0; }
    // Starts a state at a normalized time and poses it at once; an unknown state logs a warning.
    void Play(const std::string& state, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    bool isPlaying() const { return current_ != nullptr; }
    // Advances by seconds (Update calls it with the frame's time).
    void Advance(float seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    struct State {
        std::shared_ptr<const AnimationClip> clip;
        float speed;
    };
    void FireEvents(double fromSeconds, double toSeconds, bool includeStart);

    std::map<std::string, State> states_;
    const State* current_ = nullptr;
    std::string currentName_;
    double seconds_ = 0;  // clip seconds since the state began, loops included
    bool fresh_ = false;  // events at the very start are still due
};

}  // namespace Engine
