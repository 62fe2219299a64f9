#pragma once
// A small countdown shown on an object: the whole seconds left (rounded up), a jelly bounce of its button
// each time the number changes, and an optional radial fill of the time left. Counts game time.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine

namespace Framework {
class Button;
}

namespace Velorin {

class Timer : public Engine::Component {
public:
    // --- template data (any of them may be missing) ---
    Engine::Handle<Engine::Label> timerLabel;
    Engine::Handle<Framework::Button> timerButton;
    Engine::Handle<Engine::Image> fillImage;

    float seconds = 0;    // the countdown's length
    float t = 0;          // seconds left
    int32_t prevIntT = 0; // the number shown last; 0 before the first frame

    // Starts a countdown of time seconds.
    void Init(float time);

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace Velorin
