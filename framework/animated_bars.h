#pragma once
// The sweep of slanted bars that animates the curtain in and out: each bar waits above (or below) its
// place, slides in along its own slant after its delay, and leaves to the opposite side. Real time.
//
// Lifecycle:
//   1. Awake   remembers each bar's place and its two waiting places; turns the bars to the slant
//   2. Start   puts the bars at their waiting places
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/curve.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace Engine {
class RectTransform;
}

namespace Framework {

class AnimatedBars : public Engine::Component {
public:
    struct Bar {
        float delay = 0;  // seconds
        float time = 0.4f;
        Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);  // easing over 0..1
        Engine::Handle<Engine::RectTransform> rt;
        int32_t sortingOrder = 0;
        bool top = false;  // waits above its place (else below)
    };
    enum class Direction { Undefined = 0, In = 1, Out = 2 };

    // Template data.
    float angle = 0;  // degrees
    float step = 0;   // distance between neighbours (Arrange)
    float delayCoef = 1;
    float timeCoef = 1;
    std::vector<Bar> bars;

    // Bars from their waiting places to their own; onComplete when all are in.
    void Present(std::function<void()> onComplete);
    // Bars from their places to the opposite waiting places; onComplete when all are out.
    void Unpresent(std::function<void()> onComplete);
    // Every bar to its waiting place.
    void Return();
    // Layout tools: x spread by step about the centre; sibling order by sortingOrder; the slant.
    void Arrange();
    void Order();
    void Rotate();

    bool IsAnimating() const { return running_.IsRunning(); }

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine Animate(Direction direction, std::function<void()> onComplete);
    Engine::Routine Bar_Routine(size_t index, Direction direction);

    std::vector<Engine::Vector2> zeroPositions_, topPositions_, bottomPositions_;  // by bar index
    Engine::RoutineHandle running_;
    int pendingBars_ = 0;
};

}  // namespace Framework
