#pragma once
// The play button's arrow pulses sideways: offset sin(2π · periodsPerSecond · t) · amplitude from where it
// rests, t counting game time from each enabling.
#include "engine/component.h"
#include "engine/math.h"

namespace Engine {
class RectTransform;
}

namespace Velorin {

class PlayButton : public Engine::Component {
public:
    Engine::RectTransform* arrowRt = nullptr;  // its own subtree
    float periodsPerSecond = 1.5f;
    float amplitude = 12;

protected:
    void Awake() override;
    void OnEnable() override { t_ = 0; }
    void Update() override;

private:
    Engine::Vector2 rest_;
    float t_ = 0;
};

}  // namespace Velorin
