/*
 * Keeps each target (value, compValue) apart from the number shown for it (smoothValue,
 * smoothCompValue). Set, SetMax and CompareTo change the numbers and redraw through Show; Update
 * moves the shown ones towards their targets frame by frame until Settled, then snaps them and
 * fires the callbacks.
 */
#include "framework/progress.h"

#include <cmath>
#include <utility>

#include "engine/format.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace Framework {

using Engine::Mathf::Approximately;

void Progress::Fire(std::function<void()>& callback) {
    // Emptied before the call, so the callback runs once and may itself call Set with new ones.
    if (auto call = std::exchange(callback, nullptr)) call();
}

void Progress::Set(float newValue, bool instant, std::function<void()> completed, std::function<void()> intCompleted) {
    value = newValue;
    // Callbacks still pending from an earlier Set are dropped uncalled.
    onComplete = std::move(completed);
    onIntComplete = std::move(intCompleted);
    if (instant) {
        smoothValue = value;
        fillVelocity = 0;
        Fire(onIntComplete);
        Fire(onComplete);
    }
    Show();
}

void Progress::SetMax(float newMax) {
    max = newMax;
    Show();
}

void Progress::CompareTo(float newCompValue, bool instant) {
    compValue = newCompValue;
    if (instant) {
        smoothCompValue = compValue;
        diffVelocity = 0;
    }
    Show();
}

bool Progress::Settled() const {
    return Approximately(smoothValue, value) && (!comparable || Approximately(smoothCompValue, compValue));
}

void Progress::Update() {
    if (Settled()) return;
    float dt = world().time().unscaledDeltaTime;
    smoothValue = Engine::Mathf::SmoothDamp(smoothValue, value, fillVelocity, smoothTime, dt);
    if (comparable) smoothCompValue = Engine::Mathf::SmoothDamp(smoothCompValue, compValue, diffVelocity, smoothTime, dt);
    // On the way up to 80, 79.6 already rounds to 80 and fires this early.
    if (std::round(smoothValue) == std::round(value)) Fire(onIntComplete);
    if (Settled()) {
        smoothValue = value;
        if (comparable) smoothCompValue = compValue;
        // Catches a target such as 2.5, where 2.4999998 still rounds to 2 before the snap; if it
        // fired earlier, it is empty by now.
        Fire(onIntComplete);
        Fire(onComplete);
    }
    Show();
}

void Progress::Show() {
    float barWidth = barRt ? barRt->rect().width : 0;
    float fillWidth = max != 0 ? Engine::Mathf::Clamp01(smoothValue / max) * barWidth : 0;
    if (fillRt) fillRt->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, fillWidth);
    if (comparable && diffRt) {
        // Bar 200 wide, max 100, smoothValue 60: the fill is 120. Compared with 80, the segment is
        // 40 wide and starts at 120 in betterColor; compared with 40, it is also 40 wide but
        // starts at 120 - 40 = 80, over the fill's end, in worseColor.
        float diffWidth = max != 0 ? std::fabs(smoothCompValue - smoothValue) / max * barWidth : 0;
        bool better = smoothCompValue > smoothValue;
        diffRt->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, diffWidth);
        Engine::Vector2 p = diffRt->anchoredPosition();
        diffRt->SetAnchoredPosition({better ? fillWidth : fillWidth - diffWidth, p.y});
        if (diffImage) diffImage->color = better ? betterColor : worseColor;
    }
    if (!label) return;
    float shown = comparable ? smoothCompValue : smoothValue;
    auto rounded = [](float v) { return static_cast<int64_t>(std::round(v)); };
    switch (labelType) {
        case LabelType::None: break;
        case LabelType::Percents: label->SetText(Engine::Format("{0}%", rounded(max != 0 ? shown / max * 100 : 0))); break;
        case LabelType::CurMax: label->SetText(Engine::Format("{0}{1}/{2}", preffix, rounded(shown), rounded(max))); break;
        case LabelType::Cur: label->SetText(Engine::Format("{0}{1}", preffix, rounded(shown))); break;
    }
}

}  // namespace Framework
