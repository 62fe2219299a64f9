#pragma once
// An animated bar: the fill follows the value by smooth-damp on real time, optionally with a difference
// segment against a compared value and a label. The fill and the difference segment are anchored at the
// bar's left edge with their pivot there; their width is what changes.
#include <functional>
#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace Engine {
class Image;
class Label;
class RectTransform;
}  // namespace Engine

namespace Framework {

class Progress : public Engine::Component {
public:
    enum class LabelType { None = 0, Percents = 1, CurMax = 2, Cur = 3 };

    float smoothTime = 0.1f;
    Engine::Handle<Engine::RectTransform> barRt;
    Engine::Handle<Engine::RectTransform> fillRt;
    LabelType labelType = LabelType::None;
    Engine::Handle<Engine::Label> label;
    bool comparable = false;
    Engine::Handle<Engine::RectTransform> diffRt;
    Engine::Handle<Engine::Image> diffImage;
    Engine::Color betterColor{0, 1, 0, 1};
    Engine::Color worseColor{1, 0, 0, 1};
    std::string preffix;
    float max = 100;
    float value = 0;
    float compValue = 0;
    float smoothValue = 0;
    float smoothCompValue = 0;
    float fillVelocity = 0;
    float diffVelocity = 0;
    // Each called once: onIntComplete when the shown value rounds to the target, onComplete when it is there.
    std::function<void()> onComplete;
    std::function<void()> onIntComplete;

    void Set(float newValue, bool instant = false, std::function<void()> completed = {},
             std::function<void()> intCompleted = {});
    void SetMax(float newMax);
    void CompareTo(float newCompValue, bool instant = false);
    float Get() const { return value; }
    float GetMax() const { return max; }
    float GetCoef() const { return max != 0 ? value / max : 0; }
    float GetSmoothCoef() const { return max != 0 ? smoothValue / max : 0; }

protected:
    void Update() override;

private:
    bool Settled() const;
    void Show();
    static void Fire(std::function<void()>& callback);
};

}  // namespace Framework
