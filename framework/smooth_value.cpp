/*
 * Set changes the target, and Update moves the shown number towards it until the two are
 * approximately equal.
 */
#include "framework/smooth_value.h"

#include <cmath>

#include "engine/format.h"
#include "engine/ui/label.h"
#include "engine/world.h"

namespace Framework {

void SmoothValue::Set(float newValue, bool instant) {
    value = newValue;
    if (instant) {
        smoothValue = value;
        // Clearing the velocity makes the next animated change start from rest; otherwise it
        // carries over.
        velocity = 0;
    }
    Show();
}

bool SmoothValue::SmoothInProgress() const { return !Engine::Mathf::Approximately(smoothValue, value); }

void SmoothValue::Update() {
    if (!SmoothInProgress()) return;
    const Engine::Time& time = world().time();
    float dt = unscaledDeltaTime ? time.unscaledDeltaTime : time.deltaTime;
    smoothValue = Engine::Mathf::SmoothDamp(smoothValue, value, velocity, smoothTime, dt);
    // Taking the exact target ends the animation, so later updates return early.
    if (!SmoothInProgress()) smoothValue = value;
    Show();
}

void SmoothValue::Show() {
    if (label) label->SetText(Engine::Format("{0}", static_cast<int64_t>(std::round(smoothValue))));
}

}  // namespace Framework
