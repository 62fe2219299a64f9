#pragma once
// A stepping spinner: when enabled it starts at a random step and turns by -angleStep every
// stepTimeDelta seconds of real time.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace Engine {
class RectTransform;
}

namespace Framework {

class Spinner : public Engine::Component {
public:
    Engine::Handle<Engine::RectTransform> spinnerRt;  // null: this object's rectangle
    float angleStep = 30;  // degrees
    float stepTimeDelta = 0.05f;

protected:
    void OnEnable() override;

private:
    Engine::Routine Spin_Routine();
};

}  // namespace Framework
