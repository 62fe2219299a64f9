#pragma once
// A portrait game screen (540 x 960) with the UI's event system and scripted input, for the stores'
// screens: taps land on their controls through the same path as a finger.
#include <thread>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "tests/support/test_support.h"

namespace Testing {

class StoreWorld {
public:
    StoreWorld() : input(world), events(world) {
        world.screen().width = 540;
        world.screen().height = 960;
        input.AddSource(&script);
        world.AddSystem(&input);
        world.AddSystem(&events);
    }
    ~StoreWorld() { world.DestroyAll(); }

    void Seconds(double seconds) { StepSeconds(world, seconds, 0.05); }
    void Frames(int n = 1) { world.Step(1.0 / 60, n); }
    // A tap in the middle of a control, a few frames long.
    void Tap(Engine::RectTransform* control) {
        // Without a drawing pass nothing has sized the canvas to the screen yet.
        if (auto* canvas = control->gameObject().GetComponentInParent<Engine::Canvas>())
            canvas->Refresh({world.screen().width, world.screen().height});
        script.Tap(0, Engine::ScreenPointOf(*control), 2);
        Frames(4);
    }
    void PressKey(Engine::KeyCode key) {
        script.Key(key, true);
        script.Key(key, false, 1);
        Frames(3);
    }

    Engine::World world;
    Engine::InputSystem input;
    Engine::ScriptedInputSource script;
    Engine::EventSystem events;
    Engine::LogCapture log;
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace Testing
