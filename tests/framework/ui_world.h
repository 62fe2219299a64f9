#pragma once
// The engine tests' UI world (a 400 x 300 screen canvas, the event system, scripted input), with boxes
// made inactive, so that their components are set up before they wake, and frames of a chosen real time.
#include <string>

#include "../engine/ui_fixture.h"
#include "tests/support/test_support.h"

namespace Testing {

class UiWorld : public UiTest::UiWorld {
public:
    // An inactive rectangle with a white image, centred at screen pixels (or at an offset from the
    // parent's centre); activate it once its components are added.
    Engine::RectTransform* Box(const std::string& name, Engine::Vector2 center, Engine::Vector2 size,
                               Engine::RectTransform* parent = nullptr) {
        Engine::RectTransform* rt = UiTest::UiWorld::Box(name, center, size, parent);
        rt->gameObject().SetActive(false);
        return rt;
    }
    void Frames(int n = 1, double dt = 1.0 / 60) { world.Step(dt, n); }
    // Runs frames of dt until seconds of real time have passed.
    void Seconds(double seconds, double dt = 0.01) { StepSeconds(world, seconds, dt); }
};

}  // namespace Testing
