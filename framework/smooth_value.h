#pragma once
// An animated number: the label shows the rounded smoothValue, which follows value by smooth-damp on
// real time (unscaledDeltaTime) or game time.
#include "engine/component.h"
#include "engine/handle.h"

namespace Engine {
class Label;
}

namespace Framework {

class SmoothValue : public Engine::Component {
public:
    float smoothTime = 0.1f;
    Engine::Handle<Engine::Label> label;
    bool unscaledDeltaTime = true;
    float value = 0;
    float smoothValue = 0;
    float velocity = 0;

    void Set(float newValue, bool instant = false);
    float Get() const { return value; }
    bool SmoothInProgress() const;

protected:
    void Update() override;

private:
    void Show();
};

}  // namespace Framework
