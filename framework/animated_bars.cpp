/*
 * Slides slanted bars in from their waiting places and out to the opposite side. Awake records
 * three positions per bar, and the later moves read those, not the bar's current place. Present
 * and Unpresent each start one Animate, which starts a Bar_Routine per bar and waits until
 * pendingBars_ falls to zero before calling onComplete.
 */
#include "framework/animated_bars.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace Framework {

void AnimatedBars::Awake() {
    zeroPositions_.clear();
    topPositions_.clear();
    bottomPositions_.clear();
    for (const Bar& bar : bars) {
        Engine::Vector2 zero = bar.rt ? bar.rt->anchoredPosition() : Engine::Vector2{};
        // One bar height turned by angle: at angle 0 and height 100, a bar at (5, 0) waits at (5,
        // 100) or (5, -100). A bar without rt still gets entries, so the lists match bars by
        // index.
        Engine::Vector2 v = Engine::Vector2{0, bar.rt ? bar.rt->rect().height : 0.0f}.Rotated(angle);
        zeroPositions_.push_back(zero);
        topPositions_.push_back(zero + v);
        bottomPositions_.push_back(zero - v);
    }
    Rotate();
}

void AnimatedBars::Start() { Return(); }

void AnimatedBars::Return() {
    for (size_t i = 0; i < bars.size() && i < zeroPositions_.size(); ++i)
        if (bars[i].rt) bars[i].rt->SetAnchoredPosition(bars[i].top ? topPositions_[i] : bottomPositions_[i]);
}

void AnimatedBars::Present(std::function<void()> onComplete) {
    Return();
    StopAllRoutines();
    running_ = StartRoutine(Animate(Direction::In, std::move(onComplete)));
}

void AnimatedBars::Unpresent(std::function<void()> onComplete) {
    // A run cut off here never reaches its onComplete.
    StopAllRoutines();
    running_ = StartRoutine(Animate(Direction::Out, std::move(onComplete)));
}

Engine::Routine AnimatedBars::Animate(Direction direction, std::function<void()> onComplete) {
    pendingBars_ = 0;
    for (size_t i = 0; i < bars.size() && i < zeroPositions_.size(); ++i) {
        ++pendingBars_;
        StartRoutine(Bar_Routine(i, direction));
    }
    while (pendingBars_ > 0) co_await Engine::NextFrame{};
    if (onComplete) onComplete();
}

Engine::Routine AnimatedBars::Bar_Routine(size_t index, Direction direction) {
    // The reference is held across the waits, so bars must not be resized while a run is in
    // progress.
    const Bar& bar = bars[index];
    co_await Engine::RealSeconds{bar.delay * delayCoef};
    Engine::Vector2 waiting = bar.top ? topPositions_[index] : bottomPositions_[index];
    Engine::Vector2 opposite = bar.top ? bottomPositions_[index] : topPositions_[index];
    Engine::Vector2 from = direction == Direction::In ? waiting : zeroPositions_[index];
    Engine::Vector2 to = direction == Direction::In ? zeroPositions_[index] : opposite;
    float duration = bar.time * timeCoef;
    for (float t = 0;;) {
        float u = duration > 0 ? Engine::Mathf::Clamp01(t / duration) : 1.0f;
        if (bar.rt) bar.rt->SetAnchoredPosition(from + (to - from) * Engine::Mathf::Clamp01(bar.curve.Evaluate(u)));
        co_await Engine::NextFrame{};
        // Tested after the wait, so the end position stands for a frame before the bar counts as
        // done.
        if (u >= 1) break;
        t += world().time().unscaledDeltaTime;
    }
    --pendingBars_;
}

void AnimatedBars::Arrange() {
    float n = static_cast<float>(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        if (!bars[i].rt) continue;
        Engine::Vector2 p = bars[i].rt->anchoredPosition();
        // Centred on 0: three bars with step 10 get x -10, 0 and 10.
        bars[i].rt->SetAnchoredPosition({step * static_cast<float>(i) - step * (n - 1) / 2, p.y});
    }
}

void AnimatedBars::Order() {
    std::vector<const Bar*> sorted;
    for (const Bar& bar : bars)
        if (bar.rt) sorted.push_back(&bar);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Bar* a, const Bar* b) { return a->sortingOrder < b->sortingOrder; });
    // Moving each to the end in ascending order leaves the highest sortingOrder last; ties keep
    // their list order.
    for (const Bar* bar : sorted) bar->rt->transform().SetAsLastSibling();
}

void AnimatedBars::Rotate() {
    for (Engine::Transform* child : transform().children()) child->SetLocalAngle(angle);
}

}  // namespace Framework
